/*
 * Keeps the one Facebook application record of the process and decides which permissions may be
 * asked for. Initialize checks the settings and fills the slot, Instance lends a pointer to its
 * content and Reset empties it. Filtering looks at the developer flag first and at the approved
 * list after that.
 */
#include "match3/service/facebook/FacebookAppInfo.h"

#include <algorithm>

#include "config/DeveloperData.h"
#include "error/Error.h"

namespace match3 {

namespace {

std::unique_ptr<FacebookAppInfo>& Slot() {
    static std::unique_ptr<FacebookAppInfo> info;
    return info;
}

}  // namespace

void FacebookAppInfo::Initialize(const kestrel::Record& settings) {
    const kestrel::Value* id = settings.find("app-id");
    if (!id || !id->isString())
        throw kestrel::Error("facebook settings: \"app-id\" is missing or not a text");
    std::vector<std::string> approved;
    if (const kestrel::Value* list = settings.find("approved-permissions");
        list && !list->isNullish()) {
        if (!list->isArray())
            throw kestrel::Error("facebook settings: \"approved-permissions\" is not a list");
        for (size_t i = 0; i < list->asArray()->size(); ++i) {
            const kestrel::Value& name = (*list->asArray())[i];
            if (!name.isString())
                throw kestrel::Error("facebook settings: \"approved-permissions\" entry " +
                                     std::to_string(i) + " is not a text");
            approved.push_back(name.asString());
        }
    }
    // Replaced only after the checks have passed, so an error thrown above leaves the earlier
    // record in place. A successful second call destroys that record, and pointers taken from
    // Instance before it must not be used afterwards.
    Slot() = std::make_unique<FacebookAppInfo>(id->asString(), std::move(approved));
}

const FacebookAppInfo* FacebookAppInfo::Instance() {
    return Slot().get();
}

void FacebookAppInfo::Reset() {
    Slot().reset();
}

bool FacebookAppInfo::is_approved(const std::string& name) const {
    // No permission is approved automatically in this build.
    return std::find(approved_.begin(), approved_.end(), name) != approved_.end();
}

std::vector<std::string> FacebookAppInfo::filter_permissions(
    const std::vector<std::string>& names) const {
    return filter_permissions(names, kestrel::DeveloperData::Instance());
}

std::vector<std::string> FacebookAppInfo::filter_permissions(
    const std::vector<std::string>& names, const kestrel::DeveloperData& flags) const {
    const std::optional<kestrel::Value> dev = flags.read("fb-dev");
    // An absent flag or an explicit false leads to filtering; a flag holding true, 0 or a text
    // lets the names through unchanged.
    if (dev && !(dev->isBool() && !dev->asBool()))
        return names;
    std::vector<std::string> out;
    for (const std::string& name : names)
        if (is_approved(name))
            out.push_back(name);
    return out;
}

std::vector<std::string> FacebookAppInfo::defaultLoginPermissions() const {
    // The result may be empty: with only "email" approved and no developer flag, the login asks
    // for no permission at all.
    return filter_permissions({"user_friends"});
}

}  // namespace match3
