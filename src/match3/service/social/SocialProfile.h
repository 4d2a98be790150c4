#pragma once
// The player's own profile on one portal or network, as its connection returns it after a
// login or a profile query. The account code asks it, without knowing the network, whether an
// account is linked to this very identity.

#include "match3/service/user/UserInfo.h"

namespace match3 {

class SocialProfile {
public:
    virtual ~SocialProfile() = default;

    // Whether the account described by info is linked to this identity. Every network's
    // profile answers by its own rule; the base raises "not implemented".
    virtual bool matchesUserInfo(const UserInfo& info) const;
};

}  // namespace match3
