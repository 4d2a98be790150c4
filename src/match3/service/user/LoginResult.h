#pragma once
// What every login call of the auth service yields: the account's uid and private key, its
// server token and its linked identities.

#include <memory>
#include <string>

#include "match3/service/user/UserInfo.h"

namespace match3 {

class AuthToken;

class LoginResult {
public:
    LoginResult(std::string uid, std::string pkey, std::shared_ptr<AuthToken> token, UserInfo info)
        : uid(std::move(uid)),
          pkey(std::move(pkey)),
          token(std::move(token)),
          info(std::move(info)) {}

    std::string uid;
    std::string pkey;
    std::shared_ptr<AuthToken> token;
    UserInfo info;
};

}  // namespace match3
