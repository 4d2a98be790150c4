// The answer of a login call, as JSON text, read by LoginAnswer::Read with a caller's key.
// Reading either raises a kestrel::Error that begins "Malformed login answer: " and never
// quotes the caller's key, or gives an account: a uid, a key (the answer's or the caller's),
// and a token of that very account carrying the same key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "error/Error.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/auth/LoginAnswer.h"
#include "serialize/JsonParser.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value answer;
    if (!fuzz::readsCleanly([&] { answer = JsonParser::parse(fuzz::textOf(data, size)); }))
        return 0;
    const std::string callerKey = "caller-key";
    std::string uid, pkey, tokenUid, tokenKey;
    try {
        const match3::LoginResult result = match3::LoginAnswer::Read(answer, callerKey);
        uid = result.uid;
        pkey = result.pkey;
        if (!result.token)
            fuzz::fault("an account without a token");
        tokenUid = result.token->getUID();
        tokenKey = result.token->getPKey();
    } catch (const Error& e) {
        const std::string message = e.message();
        if (message.rfind("Malformed login answer: ", 0) != 0)
            fuzz::fault("a refusal that does not name the login answer", message);
        if (message.find(callerKey) != std::string::npos)
            fuzz::fault("a refusal quotes the caller's key");
        return 0;
    }
    if (uid.empty() || pkey.empty())
        fuzz::fault("an account without a uid or a key");
    if (tokenUid != uid)
        fuzz::fault("an account whose token names another account");
    if (tokenKey != pkey)
        fuzz::fault("an account whose token carries another key");
    return 0;
}
