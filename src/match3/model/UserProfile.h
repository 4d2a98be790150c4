#pragma once
// The player's display profile taken from the outside identity used to log in or to link:
// the avatar and nickname ids ("vk:12:https://..." and the like). The login flows fill it.

#include <memory>
#include <string>

#include "data/Value.h"

namespace match3 {

class FacebookOwnProfile;
class GamePushProfile;
class GoogleProfile;
class MYOwnProfile;
class OKOwnProfile;
class SocialProfile;
class VKOwnProfile;
class Y8Profile;
class YandexProfile;

class UserProfile : public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::UserProfile";

    UserProfile(std::string avatar, std::string nickname)
        : avatar(std::move(avatar)), nickname(std::move(nickname)) {}
    std::string className() const override { return ClassName; }

    // Each network's builder; none for none. The avatar is "<network>:<user id>:<picture
    // address>", the nickname "<network>:<user id>:<name>" (for Yandex Games the player id).
    // Facebook: avatar "fb:<uid>" without a picture, and the nickname takes the first 15 UTF-16
    // units of the name. Yandex Games, Y8, Google and GamePush give none for a blank name.
    static std::shared_ptr<UserProfile> FromFB(const FacebookOwnProfile* profile);
    static std::shared_ptr<UserProfile> FromVK(const VKOwnProfile* profile);
    static std::shared_ptr<UserProfile> FromOK(const OKOwnProfile* profile);
    static std::shared_ptr<UserProfile> FromMY(const MYOwnProfile* profile);
    static std::shared_ptr<UserProfile> FromYandex(const YandexProfile* profile);
    static std::shared_ptr<UserProfile> FromY8(const Y8Profile* profile);
    static std::shared_ptr<UserProfile> FromGoogle(const GoogleProfile* profile);
    static std::shared_ptr<UserProfile> FromGamePush(const GamePushProfile* profile);
    // The builder of the profile's network; none for none or a network without one.
    static std::shared_ptr<UserProfile> FromSocial(const SocialProfile* profile);

    std::string avatar;
    std::string nickname;
};

}  // namespace match3
