/*
 * Turns the calls of the Yandex interface into named calls of the extension protocol, and ad
 * status events back into callbacks. Loading, showing and initializing go out through invoke_async
 * and give the caller a future, while the loaded questions and the metrica sends use the direct
 * invoke. Status events come in through onSpecialStatus, which leaves codes it does not know to
 * the base class.
 */
#include "ane/YandexExtension.h"

#include "data/JsonText.h"
#include "error/Error.h"

namespace kestrel {

YandexExtension::YandexExtension() : ExtensionBase(ContextType) {}

void YandexExtension::set_ad_status_callback(StatusCallback callback) {
    statusCallback_ = std::move(callback);
}

ANEFuturePtr YandexExtension::initialize_metrica(const std::string& metricaID) {
    return invoke_async("initialize_metrica", {metricaID});
}

ANEFuturePtr YandexExtension::initialize_ads() {
    return invoke_async("initialize_ads");
}

ANEFuturePtr YandexExtension::rewarded_load(const std::string& blockID) {
    return invoke_async("rewarded_load", {blockID});
}

ANEFuturePtr YandexExtension::rewarded_show(const std::string& blockID) {
    return invoke_async("rewarded_show", {blockID});
}

bool YandexExtension::rewarded_is_loaded(const std::string& blockID) {
    return askBoolean("rewarded_is_loaded", {blockID});
}

ANEFuturePtr YandexExtension::interstitial_load(const std::string& blockID) {
    return invoke_async("interstitial_load", {blockID});
}

ANEFuturePtr YandexExtension::interstitial_show(const std::string& blockID) {
    return invoke_async("interstitial_show", {blockID});
}

bool YandexExtension::interstitial_is_loaded(const std::string& blockID) {
    return askBoolean("interstitial_is_loaded", {blockID});
}

void YandexExtension::send_event(const std::string& event, const std::string& paramsJson) {
    invoke("metrica_send_event", {event, paramsJson});
}

void YandexExtension::reset_user(const std::optional<std::string>& uid,
                                 const std::string& paramsJson) {
    // An absent uid still fills its place with a default NativeValue, so that paramsJson stays the
    // second argument.
    invoke("metrica_reset_user",
           {uid ? platform::NativeValue(*uid) : platform::NativeValue(), paramsJson});
}

void YandexExtension::update_user(const std::string& key, const std::string& valueJson) {
    // Builds a JSON object with one member: key level and valueJson 5 give {"level":5}. The key is
    // quoted here, but valueJson goes in as it is, so it must already be JSON text; a string value
    // has to come with its own quotes.
    std::string text = "{";
    JsonText::appendQuoted(text, key);
    text += ':';
    text += valueJson;
    text += '}';
    invoke("metrica_update_user", {std::move(text)});
}

void YandexExtension::open_debug() {
    invoke("ads_debug");
}

bool YandexExtension::askBoolean(const std::string& method, const Arguments& arguments) {
    const Value answer = invoke(method, arguments);
    if (!answer.isBool())
        throw TypeError(method + " answered " + answer.typeName() + ", not a boolean");
    return answer.asBool();
}

bool YandexExtension::onSpecialStatus(const std::string& code, const std::string& level) {
    const char* adType = code == "rewarded_ad_status" ? "rewarded"
                         : code == "inter_ad_status"  ? "inter"
                                                      : nullptr;
    if (!adType)
        return ExtensionBase::onSpecialStatus(code, level);
    // Only the first colon splits, so a block id may hold colons itself: "loaded:a:b" gives status
    // "loaded" and block id "a:b". Without a colon the whole level is the status and the block id
    // is empty.
    const size_t colon = level.find(':');
    const std::string status = level.substr(0, colon);
    const std::string blockID = colon == std::string::npos ? "" : level.substr(colon + 1);
    if (statusCallback_)
        statusCallback_(adType, blockID, status);
    return true;
}

}  // namespace kestrel
