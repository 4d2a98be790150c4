/*
 * Matches a profile to an account through the identity stored under the configured application id,
 * so an equal uid under another application does not count.
 */
#include "match3/service/facebook/FacebookOwnProfile.h"

#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/user/UserProviderFacebook.h"

namespace match3 {

bool FacebookOwnProfile::matchesUserInfo(const UserInfo& info) const {
    const FacebookAppInfo* app = FacebookAppInfo::Instance();
    if (!app)
        return false;
    const UserProviderFacebook* provider = info.getFacebookProvider(app->get_appid());
    return provider && provider->uid == uid;
}

}  // namespace match3
