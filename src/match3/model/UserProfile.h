#pragma once
// The player's display profile taken from the outside identity used to log in or to link:
// the avatar and nickname ids ("vk:12:https://..." and the like). The login flows fill it.

#include <string>

namespace match3 {

class UserProfile {
public:
    UserProfile(std::string avatar, std::string nickname)
        : avatar(std::move(avatar)), nickname(std::move(nickname)) {}

    std::string avatar;
    std::string nickname;
};

}  // namespace match3
