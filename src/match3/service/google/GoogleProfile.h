#pragma once
// The player signed in with Google through the page's popup: the Google application (client)
// id, the credential the auth service verifies, the user id, the name and the picture
// address. The credential never goes into a log.

#include <string>

#include "data/Value.h"
#include "match3/service/social/SocialProfile.h"

namespace match3 {

class GoogleProfile : public SocialProfile, public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::GoogleProfile";

    GoogleProfile(std::string appId, std::string authToken, std::string userId, std::string name,
                  std::string photoUrl)
        : app_id(std::move(appId)),
          auth_token(std::move(authToken)),
          user_id(std::move(userId)),
          name(std::move(name)),
          photo_url(std::move(photoUrl)) {}

    // The account's Google identity of this profile's application is this user.
    bool matchesUserInfo(const UserInfo& info) const override;
    std::string className() const override { return ClassName; }

    std::string app_id;
    std::string auth_token;
    std::string user_id;
    std::string name;
    std::string photo_url;
};

}  // namespace match3
