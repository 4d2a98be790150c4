#pragma once
// Reads the answer of a login call ({"user": {"uid", "providers"}, "token", "pkey"?}) into a
// LoginResult, trusting nothing: the key is the answer's "pkey" when it holds one, else the
// caller's; the token is parsed with that key and must name the answer's own account (a
// token of another account would act on it with this account's key); the identities are
// the user object's providers. Anything else raises kestrel::Error naming the key that is
// wrong; no message quotes a token or a key.

#include <string>

#include "data/Value.h"
#include "match3/service/user/LoginResult.h"

namespace match3 {

class LoginAnswer {
public:
    // pkey: the caller's key, empty when it has none.
    static LoginResult Read(const kestrel::Value& answer, const std::string& pkey);
};

}  // namespace match3
