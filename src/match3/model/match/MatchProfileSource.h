#pragma once
// Where a match's side gets its public profile from. Each kind answers getUserProfile; the
// base raises. Reference-counted: a match request holds one reference on each of its two.

#include <memory>

#include "utils/RefCount.h"

namespace match3 {

class UserProfile;

class MatchProfileSource : public kestrel::RefCount {
public:
    // Raises "not implemented" in the base.
    virtual std::shared_ptr<UserProfile> getUserProfile();
};

// One side of a match: nothing to do yet when its request goes.
class MatchPlayer {
public:
    virtual ~MatchPlayer() = default;
    virtual void dispose() {}
};

}  // namespace match3
