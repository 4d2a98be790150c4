#include "match3/service/auth/AuthToken.h"

#include <cmath>

#include "data/Base64.h"
#include "error/Error.h"
#include "platform/WallClock.h"
#include "serialize/JsonParser.h"

namespace match3 {
namespace {

[[noreturn]] void malformed(const std::string& what) {
    throw kestrel::Error("Malformed server token: its first segment " + what);
}

bool isBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '-' || c == '_';
}

// The bytes of a segment in either alphabet, with or without padding.
kestrel::ByteArray decodeSegment(std::string_view segment) {
    std::string text;
    text.reserve(segment.size() + 3);
    size_t end = segment.size();
    while (end > 0 && segment[end - 1] == '=')
        --end;
    if (segment.size() - end > 2)
        malformed("is not Base64 text (too much padding)");
    for (size_t i = 0; i < end; ++i) {
        const char c = segment[i];
        if (!isBase64Letter(c))
            malformed("is not Base64 text (a character outside the alphabet at offset " +
                      std::to_string(i) + ")");
        text.push_back(c == '-' ? '+' : c == '_' ? '/' : c);
    }
    if (text.empty())
        malformed("is empty");
    if (text.size() % 4 == 1)
        malformed("is not Base64 text (its length does not fit)");
    while (text.size() % 4 != 0)
        text.push_back('=');
    try {
        return kestrel::Base64::decode(text);
    } catch (const kestrel::Error&) {
        malformed("is not Base64 text");
    }
}

kestrel::Value parseClaims(const kestrel::ByteArray& bytes) {
    const std::string_view json(reinterpret_cast<const char*>(bytes.data()), bytes.length());
    kestrel::Value claims;
    try {
        claims = kestrel::JsonParser::parse(json);
    } catch (const kestrel::Error&) {
        malformed("is not UTF-8 JSON text");
    }
    if (!claims.isRecord())
        malformed("holds JSON " + claims.typeName() + ", not an object");
    return claims;
}

}  // namespace

AuthToken::AuthToken(Key, std::string token, std::string uid, std::string pkey, double expiresAt)
    : token_(std::move(token)),
      uid_(std::move(uid)),
      pkey_(std::move(pkey)),
      expiresAt_(expiresAt) {}

kestrel::Value AuthToken::Claims(const std::string& text) {
    return parseClaims(decodeSegment(std::string_view(text).substr(0, text.find('.'))));
}

AuthToken::Ptr AuthToken::Parse(const std::string& text, std::string pkey) {
    const kestrel::Value claims = Claims(text);
    const kestrel::Value* uid = claims.asRecord()->find("uid");
    if (!uid || !uid->isString() || uid->asString().empty())
        malformed("has no text \"uid\"");
    const kestrel::Value* expiresAt = claims.asRecord()->find("expires_at");
    if (!expiresAt || !expiresAt->isNumber() || !std::isfinite(expiresAt->asNumber()))
        malformed("has no number \"expires_at\"");
    return std::make_shared<AuthToken>(Key{}, text, uid->asString(), std::move(pkey),
                                       expiresAt->asNumber());
}

AuthToken::Ptr AuthToken::CreateLocal(std::string uid, std::string pkey) {
    auto token =
        std::make_shared<AuthToken>(Key{}, std::string(), std::move(uid), std::move(pkey), 0);
    token->invalidated_ = true;
    return token;
}

void AuthToken::invalidateToken() {
    if (invalidated_)
        return;
    invalidated_ = true;
    if (listener_)
        listener_(shared_from_this(), "invalidated");
}

bool AuthToken::shouldReissue() const {
    const double now =
        static_cast<double>(kestrel::platform::WallClock::current().epochMs()) / 1000.0;
    return now >= getLocalExpiresAt();
}

}  // namespace match3
