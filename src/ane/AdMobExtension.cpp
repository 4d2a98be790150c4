/*
 * Turns typed ad calls into named native calls. Loads, shows and the two form and start-up calls
 * go through invoke_async and return a future at once, while the is-loaded and privacy questions
 * go through askBoolean and wait for the answer. Ad status events come back separately through
 * onSpecialStatus.
 */
#include "ane/AdMobExtension.h"

#include "error/Error.h"

namespace kestrel {

AdMobExtension::AdMobExtension() : ExtensionBase(ContextType) {}

void AdMobExtension::setAdStatusCallback(StatusCallback callback) {
    // Replaces any earlier callback; an empty one stops the reports.
    statusCallback_ = std::move(callback);
}

ANEFuturePtr AdMobExtension::initialize() {
    return invoke_async("initialize");
}

bool AdMobExtension::isPrivacyOptionsRequired() {
    return askBoolean("is_privacy_options_required", {});
}

ANEFuturePtr AdMobExtension::showPrivacyOptions() {
    return invoke_async("show_privacy_options");
}

ANEFuturePtr AdMobExtension::rewardedLoad(const std::string& blockID) {
    return invoke_async("rewarded_load", {blockID});
}

ANEFuturePtr AdMobExtension::rewardedShow(const std::string& blockID) {
    return invoke_async("rewarded_show", {blockID});
}

bool AdMobExtension::rewardedIsLoaded(const std::string& blockID) {
    return askBoolean("rewarded_is_loaded", {blockID});
}

ANEFuturePtr AdMobExtension::interstitialLoad(const std::string& blockID) {
    return invoke_async("interstitial_load", {blockID});
}

ANEFuturePtr AdMobExtension::interstitialShow(const std::string& blockID) {
    return invoke_async("interstitial_show", {blockID});
}

bool AdMobExtension::interstitialIsLoaded(const std::string& blockID) {
    return askBoolean("interstitial_is_loaded", {blockID});
}

bool AdMobExtension::askBoolean(const std::string& method, const Arguments& arguments) {
    const Value answer = invoke(method, arguments);
    // Checked before asBool, so an answer of another kind is reported and not read as false.
    if (!answer.isBool())
        throw TypeError(method + " answered " + answer.typeName() + ", not a boolean");
    return answer.asBool();
}

bool AdMobExtension::onSpecialStatus(const std::string& code, const std::string& level) {
    const char* adType = code == "rewarded_ad_status" ? "rewarded"
                         : code == "inter_ad_status"  ? "inter"
                                                      : nullptr;
    // Codes other than the two ad statuses are left to the base class, whose result is passed on.
    if (!adType)
        return ExtensionBase::onSpecialStatus(code, level);
    // "clicked:a:b" gives status "clicked" and block id "a:b". Without a colon, find returns npos
    // and substr(0, npos) takes the whole text.
    const size_t colon = level.find(':');
    const std::string status = level.substr(0, colon);
    const std::string blockID = colon == std::string::npos ? "" : level.substr(colon + 1);
    if (statusCallback_)
        statusCallback_(adType, blockID, status);
    return true;
}

}  // namespace kestrel
