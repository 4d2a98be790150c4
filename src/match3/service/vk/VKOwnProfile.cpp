/*
 * Answers questions about the player's own VK profile: granted permissions, the match with an
 * account, and a form for the log.
 */
#include "match3/service/vk/VKOwnProfile.h"

#include "match3/service/user/UserProviderVK.h"

namespace match3 {

bool VKOwnProfile::isGranted(const std::string& permission) const {
    const auto it = permissions.find(permission);
    // A permission the map does not name counts as not granted, the same as one stored as false.
    return it != permissions.end() && it->second;
}

bool VKOwnProfile::matchesUserInfo(const UserInfo& info) const {
    // The lookup goes by application, so an account linked only under another VK application does
    // not match.
    const UserProviderVK* provider = info.getVKProvider(app_id);
    return provider && provider->uid == user_id;
}

kestrel::Value VKOwnProfile::logValue() const {
    kestrel::Record granted;
    for (const auto& [name, flag] : permissions)
        granted.append(name, flag);
    return kestrel::Record{{"user_id", user_id},
                           {"app_id", app_id},
                           {"name", name},
                           {"photo", photo},
                           {"permissions", std::move(granted)}};
}

}  // namespace match3
