/*
 * Supplies the base matchesUserInfo, which throws whatever account it is given.
 */
#include "match3/service/social/SocialProfile.h"

#include "error/Error.h"

namespace match3 {

bool SocialProfile::matchesUserInfo(const UserInfo&) const {
    throw kestrel::Error("not implemented");
}

}  // namespace match3
