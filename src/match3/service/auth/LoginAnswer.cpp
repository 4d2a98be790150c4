/*
 * Checks a login answer field by field and builds the LoginResult only in the last step, so a
 * fault leaves as an exception and no partly read result gets out.
 */
#include "match3/service/auth/LoginAnswer.h"

#include "error/Error.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/user/UserInfo.h"

namespace match3 {
namespace {

[[noreturn]] void refuse(const std::string& what) {
    throw kestrel::Error("Malformed login answer: " + what);
}

// The returned reference points into the record, so the answer must outlive its use. A missing,
// non-text or empty value is refused alike.
const std::string& text(const kestrel::Record& record, const char* key, const char* where) {
    const kestrel::Value* value = record.find(key);
    if (!value || !value->isString() || value->asString().empty())
        refuse(std::string(where) + " has no text \"" + key + "\"");
    return value->asString();
}

}  // namespace

LoginResult LoginAnswer::Read(const kestrel::Value& answer, const std::string& pkey) {
    if (!answer.isRecord())
        refuse("it is " + answer.typeName() + ", not an object");
    const kestrel::Record& fields = *answer.asRecord();
    const kestrel::Value* user = fields.find("user");
    if (!user || !user->isRecord())
        refuse("it has no object \"user\"");
    const std::string& uid = text(*user->asRecord(), "uid", "its \"user\"");
    const std::string& tokenText = text(fields, "token", "it");

    // An absent, null or empty "pkey" keeps the caller's key; one of another type is refused, not
    // skipped. This has to be settled before the token is parsed with the key.
    std::string key = pkey;
    if (const kestrel::Value* given = fields.find("pkey"); given && !given->isNullish()) {
        if (!given->isString())
            refuse("its \"pkey\" is " + given->typeName() + ", not a text");
        if (!given->asString().empty())
            key = given->asString();
    }

    AuthToken::Ptr token;
    try {
        token = AuthToken::Parse(tokenText, key);
    } catch (const kestrel::Error& e) {
        // Puts the field's name before the parser's message, so that the error has the same form
        // as the others.
        refuse(std::string("its \"token\": ") + e.what());
    }
    if (!token->namesAccount(uid))
        refuse("its \"token\" names another account than its \"user\"");
    return LoginResult(uid, std::move(key), std::move(token), UserInfo::Parse(*user));
}

}  // namespace match3
