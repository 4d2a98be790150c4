// A server token text read by AuthToken::Parse. Parsing either raises a kestrel::Error whose
// message is one of the fixed texts (an offset aside) (so it never quotes the token), or gives a
// token that keeps the whole text and holds a uid and a finite expiry; the first segment
// rewritten in the other Base64 alphabet, without padding, reads the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "error/Error.h"
#include "match3/service/auth/AuthToken.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

namespace {

bool isFixedMessage(const std::string& message) {
    const std::string prefix = "Malformed server token: its first segment ";
    const std::string offset =
        prefix + "is not Base64 text (a character outside the alphabet at offset ";
    if (message.rfind(offset, 0) == 0) {
        const std::string rest = message.substr(offset.size());
        return rest.size() > 1 && rest.back() == ')' &&
               rest.find_first_not_of("0123456789") == rest.size() - 1;
    }
    for (const char* tail : {"is empty", "is not Base64 text (too much padding)",
                             "is not Base64 text (its length does not fit)", "is not Base64 text",
                             "is not UTF-8 JSON text", "has no text \"uid\"",
                             "has no number \"expires_at\"", "holds JSON Boolean, not an object",
                             "holds JSON Number, not an object", "holds JSON String, not an object",
                             "holds JSON Array, not an object", "holds JSON null, not an object"})
        if (message == prefix + tail)
            return true;
    return false;
}

// The first segment in the other alphabet, padding dropped.
std::string otherAlphabet(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, text.find('.'))) {
        if (c == '=')
            continue;
        out.push_back(c == '+' ? '-' : c == '/' ? '_' : c == '-' ? '+' : c == '_' ? '/' : c);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::textOf(data, size));
    match3::AuthToken::Ptr token;
    try {
        token = match3::AuthToken::Parse(text, "key");
    } catch (const Error& e) {
        if (!isFixedMessage(e.message()))
            fuzz::fault("a refusal that is not one of the fixed texts", e.message());
        return 0;
    }
    if (token->getToken() != text || token->getUID().empty() ||
        !std::isfinite(token->getExpiresAt()) ||
        token->getLocalExpiresAt() != token->getExpiresAt() - match3::AuthToken::ReissueAhead ||
        !token->isValid())
        fuzz::fault("a parsed token does not hold what it read");
    match3::AuthToken::Ptr again;
    fuzz::mustSucceed("reading the first segment in the other alphabet",
                      [&] { again = match3::AuthToken::Parse(otherAlphabet(text), ""); });
    if (again->getUID() != token->getUID() || again->getExpiresAt() != token->getExpiresAt())
        fuzz::fault("the other alphabet reads differently");
    return 0;
}
