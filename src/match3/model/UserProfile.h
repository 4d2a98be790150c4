#pragma once
// The player's display profile taken from the outside identity used to log in or to link:
// the avatar and nickname ids ("vk:12:https://..." and the like). The login flows fill it.

#include <memory>
#include <string>

namespace match3 {

class MYOwnProfile;
class YandexProfile;
class Y8Profile;
class GamePushProfile;

class UserProfile {
public:
    UserProfile(std::string avatar, std::string nickname)
        : avatar(std::move(avatar)), nickname(std::move(nickname)) {}

    // From a portal's profile: "<network>:<user id>:<picture address>" and
    // "<network>:<user id>:<name>"; none for none, and for Yandex Games, Y8 and GamePush
    // also for a blank name.
    static std::shared_ptr<UserProfile> FromMY(const MYOwnProfile* profile);
    static std::shared_ptr<UserProfile> FromYandex(const YandexProfile* profile);
    static std::shared_ptr<UserProfile> FromY8(const Y8Profile* profile);
    static std::shared_ptr<UserProfile> FromGamePush(const GamePushProfile* profile);

    std::string avatar;
    std::string nickname;
};

}  // namespace match3
