#pragma once
// The player's own Facebook profile: the user id, the credential the auth service takes for a
// Facebook login, the first name and the permissions. The credential never goes into a log.

#include <string>

#include "data/Value.h"
#include "match3/service/facebook/FacebookPermissions.h"
#include "match3/service/social/SocialProfile.h"

namespace match3 {

class FacebookOwnProfile : public SocialProfile, public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::FacebookOwnProfile";

    FacebookOwnProfile(std::string uid, std::string accessToken, std::string name)
        : uid(std::move(uid)), access_token(std::move(accessToken)), name(std::move(name)) {}

    // The account holds a Facebook identity of the current Facebook application with this
    // uid; false without application settings.
    bool matchesUserInfo(const UserInfo& info) const override;
    std::string className() const override { return ClassName; }

    std::string uid;
    std::string access_token;
    std::string name;
    FacebookPermissions permissions;
};

}  // namespace match3
