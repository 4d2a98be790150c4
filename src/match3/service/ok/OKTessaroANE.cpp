/*
 * Drives OK through the native extension, whose calls Promisify turns into promises. The
 * constructor initializes the extension and then fetches a token; login brings a token too and
 * goes straight on to the profile query. Without a token query_profile rejects, and with one its
 * access and secret parts become part of the profile's auth material. Handlers that touch the
 * connection reach it through a weak handle on self_, which is nulled on destruction.
 */
#include "match3/service/ok/OKTessaroANE.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "ane/ANEExtensionUtils.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "match3/service/ok/OKAppInfo.h"
#include "match3/service/ok/OKOwnProfile.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

void logLine(const std::string& message) {
    kestrel::Log.trace("ok", "OK ANE: $(message)", Record{{"message", message}});
}

// Raises instead of giving null, so callers can use the fields directly. The reference lasts only
// until the settings are next replaced.
const OKAppInfo& app() {
    const OKAppInfo* info = OKAppInfo::Instance();
    if (!info)
        throw kestrel::Error("the OK application settings are not initialised");
    return *info;
}

// Ids may come as texts or as numbers: "42" and 42 both give "42". Other types give an empty text,
// which the uid check in query_profile takes as missing.
std::string textOf(const Value& value) {
    if (value.isString())
        return value.asString();
    if (value.isNumber())
        return kestrel::JsonText::compact(value);
    return std::string();
}

std::string memberText(const Record& record, const char* key) {
    const Value* value = record.find(key);
    return value ? textOf(*value) : std::string();
}

// The first ',' in [p, end), or null.
const char* nextComma(const char* p, const char* end) {
    return static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(end - p)));
}

}  // namespace

OKTessaroANE::OKTessaroANE(kestrel::IOK& context) : context_(context) {
    // Set before initialize so that lines the extension logs during that call are taken too.
    context_.set_logger(logLine);
    // app() raises without the settings, so OKAppInfo::Initialize has to run before this
    // constructor.
    initialized_ =
        kestrel::ANEExtensionUtils::Promisify(context_.initialize(app().app_id, app().public_key));
    const std::weak_ptr<OKTessaroANE*> self = self_;
    // The token request has its own failure handler, so its error is logged apart from an
    // initialization error. In both cases token_ stays as it was, and a login can still supply
    // one.
    initialized_->then(
        [self](const Value&) {
            logLine("initialized!");
            const auto connection = self.lock();
            if (!connection || !*connection)
                return Value();
            return Value(kestrel::ANEExtensionUtils::Promisify((*connection)->context_.get_token())
                             ->then(
                                 [self](const Value& data) {
                                     // Locked again because the connection may have been destroyed
                                     // while the token was on its way.
                                     if (const auto c = self.lock(); c && *c)
                                         (*c)->applyTokenData(data);
                                     return Value();
                                 },
                                 [](const Value& reason) {
                                     logLine("failed to update token: " +
                                             kestrel::DebugFormat::Format(reason));
                                     return Value();
                                 }));
        },
        [](const Value& reason) {
            logLine("initialization error: " + kestrel::DebugFormat::Format(reason));
            return Value();
        });
}

OKTessaroANE::~OKTessaroANE() {
    *self_ = nullptr;
}

void OKTessaroANE::applyTokenData(const Value& data) {
    // An answer that is no object drops even a token held before, after which query_profile
    // rejects. An object replaces the token, with absent members as empty texts.
    if (!data.isRecord()) {
        token_.reset();
        return;
    }
    token_ = Token{memberText(*data.asRecord(), "access_token"),
                   memberText(*data.asRecord(), "session_secret_key")};
}

PromisePtr OKTessaroANE::login() {
    const std::weak_ptr<OKTessaroANE*> self = self_;
    return kestrel::ANEExtensionUtils::Promisify(context_.login(""))
        ->then([self](const Value& data) {
            kestrel::Log.trace("ok", "Got login info");
            const auto connection = self.lock();
            // Without the connection there is nothing to hold the token or send the profile query,
            // so the login rejects.
            if (!connection || !*connection)
                throw kestrel::Error("the OK connection is gone");
            (*connection)->applyTokenData(data);
            // The login resolves with the profile, not the token data: OKManager caches the result
            // as the own profile.
            return Value((*connection)->query_profile());
        });
}

PromisePtr OKTessaroANE::query_profile() {
    if (!token_)
        return Promise::Reject(Value::error(kestrel::Error("no access token")));
    // The material is made of the token held when the request is sent.
    const std::string appId = app().app_id;
    const Token token = *token_;
    return kestrel::ANEExtensionUtils::Promisify(context_.request("users.getCurrentUser", {}))
        ->then([appId, token](const Value& answer) {
            if (!answer.isRecord())
                throw kestrel::Error("users.getCurrentUser: the answer is " + answer.typeName() +
                                     ", not an object");
            logLine("got my profile! " + kestrel::JsonText::compact(answer));
            const Record& record = *answer.asRecord();
            auto profile = std::make_shared<OKOwnProfile>();
            profile->user_id = memberText(record, "uid");
            // The uid goes into the auth material and is what accounts are matched by, so a
            // profile without it is refused, while name and photo may stay empty.
            if (profile->user_id.empty())
                throw kestrel::Error("users.getCurrentUser: \"uid\" is missing");
            // With app id 12, uid 34, secret "s" and access token "a" this gives "12$34$s$*a".
            profile->auth_token =
                appId + "$" + profile->user_id + "$" + token.secret + "$*" + token.access;
            profile->name = memberText(record, "first_name");
            profile->photo = memberText(record, "pic_3");
            return Value(profile);
        });
}

PromisePtr OKTessaroANE::invite_friends(const ValueArray&) {
    return Promise::Reject(Value::error(kestrel::Error("not implemented")));
}

// Works in two passes: the first collects the texts and counts their pieces, the second cuts them,
// so that ids is allocated once. Only the members' values matter, not their keys: a member "1,2"
// followed by a member 3 gives the ids 1, 2 and 3.
ValueArray OKTessaroANE::SplitFriendIds(const Value& answer) {
    if (!answer.isRecord())
        throw kestrel::Error("friends.getAppUsers: the answer is " + answer.typeName() +
                             ", not an object");
    // The texts are read in place: a long list is one text of the answer. Numbers are
    // written out into owned, reserved up front so that the views into it stay valid.
    std::vector<std::string> owned;
    // Each member adds at most one text, so the record's size is enough to rule out a
    // reallocation.
    owned.reserve(answer.asRecord()->size());
    std::vector<std::string_view> texts;
    size_t pieces = 0;
    for (const auto& [key, value] : *answer.asRecord()) {
        (void)key;
        std::string_view text;
        if (value.isString()) {
            text = value.asString();
        } else {
            owned.push_back(textOf(value));
            text = owned.back();
        }
        texts.push_back(text);
        // Counts the commas; ++p steps past the one just found, or the search would find it again.
        // "1,2,3" adds 2 here and 1 after the loop, for 3 pieces.
        for (const char* p = text.data(); (p = nextComma(p, text.data() + text.size())); ++p)
            ++pieces;
        ++pieces;
    }
    ValueArray ids;
    ids.reserve(pieces);
    for (const std::string_view text : texts) {
        const char* p = text.data();
        const char* const end = p + text.size();
        for (;;) {
            const char* comma = nextComma(p, end);
            // Without a further comma the piece runs to the end of the text. In "1,2" the first
            // round takes "1" up to the comma, and the second starts behind it and takes "2".
            ids.emplace_back(std::string_view(p, static_cast<size_t>((comma ? comma : end) - p)));
            if (!comma)
                break;
            p = comma + 1;
        }
    }
    return ids;
}

PromisePtr OKTessaroANE::query_friends() {
    return kestrel::ANEExtensionUtils::Promisify(context_.request("friends.getAppUsers", {}))
        ->then([](const Value& answer) {
            // A long list is written out only where a handler takes trace lines.
            if (kestrel::Log.willAccept(kestrel::LogLevel::TRACE))
                logLine("got ok friends: " + kestrel::JsonText::compact(answer));
            return Value(SplitFriendIds(answer));
        });
}

// True says only that the extension was asked to log out; its outcome is not awaited.
bool OKTessaroANE::logout() {
    context_.logout();
    return true;
}

}  // namespace match3
