#pragma once
// A player's public face as two ids: the nickname id, which says how to get the shown name
// ("text:Bob", "gemvale:default", "trainer:text:Max", "vk:12:Anna"; UserProfileTranslator),
// and the avatar id, which says where the picture comes from ("vk:12:https://..." and the
// like); an empty id stands for none. Builders take them from the outside identity used to log
// in or to link. Setting an id to another value tells every change listener, with the word
// "nickname" or "avatar".

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

    // Told the profile and which id changed.
    using Listener = std::shared_ptr<const std::function<void(UserProfile&, const char* field)>>;

    UserProfile(std::string avatar, std::string nickname)
        : avatar_(std::move(avatar)), nickname_(std::move(nickname)) {}
    std::string className() const override { return ClassName; }

    // A profile with neither id (both empty).
    static std::shared_ptr<UserProfile> Make() { return std::make_shared<UserProfile>("", ""); }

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

    const std::string& getNickname() const { return nickname_; }
    const std::string& getAvatar() const { return avatar_; }
    void setNickname(std::string nickname);
    void setAvatar(std::string avatar);
    // A listener added twice is told once.
    void subscribe(const Listener& listener);
    void unsubscribe(const Listener& listener);

private:
    void changed(const char* field);

    std::string avatar_;
    std::string nickname_;
    std::vector<Listener> listeners_;
};

}  // namespace match3
