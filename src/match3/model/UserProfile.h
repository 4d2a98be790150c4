#pragma once
// The player's display profile taken from the outside identity used to log in or to link:
// the avatar and nickname ids ("vk:12:https://..." and the like). The login flows fill it.

#include <memory>
#include <string>

#include "match3/service/ok/OKOwnProfile.h"
#include "match3/service/vk/VKOwnProfile.h"

namespace match3 {

class UserProfile {
public:
    UserProfile(std::string avatar, std::string nickname)
        : avatar(std::move(avatar)), nickname(std::move(nickname)) {}

    // "vk:" or "ok:", the user id, ":" and the photo address (avatar) or the name (nickname);
    // none for none.
    static std::shared_ptr<UserProfile> FromVK(const VKOwnProfile* profile) {
        return profile ? FromNetwork("vk", profile->user_id, profile->photo, profile->name)
                       : nullptr;
    }
    static std::shared_ptr<UserProfile> FromOK(const OKOwnProfile* profile) {
        return profile ? FromNetwork("ok", profile->user_id, profile->photo, profile->name)
                       : nullptr;
    }

    std::string avatar;
    std::string nickname;

private:
    static std::shared_ptr<UserProfile> FromNetwork(const std::string& network,
                                                    const std::string& uid,
                                                    const std::string& picture,
                                                    const std::string& name) {
        const std::string prefix = network + ":" + uid + ":";
        return std::make_shared<UserProfile>(prefix + picture, prefix + name);
    }
};

}  // namespace match3
