/*
 * Compares a Google profile with the account's provider entry for the same app_id; no entry means
 * no match.
 */
#include "match3/service/google/GoogleProfile.h"

#include "match3/service/user/UserProviderGoogle.h"

namespace match3 {

bool GoogleProfile::matchesUserInfo(const UserInfo& info) const {
    const UserProviderGoogle* provider = info.getGoogleProvider(app_id);
    return provider && provider->is_compatible(app_id, user_id);
}

}  // namespace match3
