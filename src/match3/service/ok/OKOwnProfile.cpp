/*
 * Ties the profile to an account by its OK user id under the configured application, with no match
 * before the settings exist, and gives logs a copy without credentials.
 */
#include "match3/service/ok/OKOwnProfile.h"

#include "match3/service/ok/OKAppInfo.h"
#include "match3/service/user/UserProviderOK.h"

namespace match3 {

bool OKOwnProfile::matchesUserInfo(const UserInfo& info) const {
    const OKAppInfo* app = OKAppInfo::Instance();
    if (!app)
        return false;
    const UserProviderOK* provider = info.getOKProvider(app->app_id);
    return provider && provider->uid == user_id;
}

kestrel::Value OKOwnProfile::logValue() const {
    return kestrel::Record{{"user_id", user_id}, {"name", name}, {"photo", photo}};
}

}  // namespace match3
