#pragma once
// The page parameters as the start-up log shows them: one JSON line in which the value of
// every key that carries a credential is replaced by "<hidden>", since portals pass session
// keys, tokens and signatures among the parameters and a log line must never hold them.
//
// A key carries a credential when one of its words (lower-cased, split at every character that
// is not a letter or digit and at each lower-to-upper case change) is one of: auth, cookie,
// credential(s), hash, key, pass, passwd, password, pwd, secret, session, sid, sig, sign,
// signature, ticket, token; or when the key ends with "token", "key", "secret" or "sig"
// ("accesstoken", "apikey").

#include <string>
#include <string_view>

#include "data/Value.h"

namespace kestrel {

struct PageParameters {
    static constexpr const char* Hidden = "<hidden>";
    static bool CarriesCredential(std::string_view key);
    // The compact JSON of the parameters, credential values hidden.
    static std::string LogText(const Record& parameters);
};

}  // namespace kestrel
