/*
 * Supplies only the base getUserProfile, which raises unless a kind overrides it.
 */
#include "match3/model/match/MatchProfileSource.h"

#include "error/Error.h"
#include "match3/model/UserProfile.h"

namespace match3 {

std::shared_ptr<UserProfile> MatchProfileSource::getUserProfile() {
    throw kestrel::Error("not implemented");
}

}  // namespace match3
