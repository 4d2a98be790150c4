#pragma once
// The player's display profile taken from the outside identity used to log in or to link:
// the avatar and nickname ids ("vk:12:https://..." and the like). The login flows fill it.

#include <memory>
#include <string>

#include "data/Value.h"
#include "match3/service/ok/OKOwnProfile.h"
#include "match3/service/vk/VKOwnProfile.h"

namespace match3 {

class FacebookOwnProfile;
class GoogleProfile;
class SocialProfile;

class UserProfile : public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::UserProfile";

    UserProfile(std::string avatar, std::string nickname)
        : avatar(std::move(avatar)), nickname(std::move(nickname)) {}
    std::string className() const override { return ClassName; }

    // Each network's builder; none for none. Facebook: avatar "fb:<uid>", nickname
    // "fb:<uid>:" and the first 15 UTF-16 units of the name. Google: "google:<user id>:" and
    // the picture address or the name; none for a blank name.
    static std::shared_ptr<UserProfile> FromFB(const FacebookOwnProfile* profile);
    static std::shared_ptr<UserProfile> FromGoogle(const GoogleProfile* profile);
    // The builder of the profile's network; none for none or a network without one.
    static std::shared_ptr<UserProfile> FromSocial(const SocialProfile* profile);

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
