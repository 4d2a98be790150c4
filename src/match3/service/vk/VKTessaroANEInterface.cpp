/*
 * Serves VK requests through the native extension, turning its answers into promises and checking
 * their shape. The constructor starts the extension with the application id, so VKAppInfo must be
 * set up before that. A login ends in a profile query, which takes the stored token, asks VK for
 * the user and joins both into one profile.
 */
#include "match3/service/vk/VKTessaroANEInterface.h"

#include "ane/ANEExtensionUtils.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "match3/service/vk/VKAppInfo.h"
#include "match3/service/vk/VKOwnProfile.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

void logLine(const std::string& message) {
    kestrel::Log.trace("vk", "VK ANE: $(message)", Record{{"message", message}});
}

// Throws without the settings, which makes the constructor fail too; query_profile reaches this
// only once it has a token.
std::string appId() {
    const VKAppInfo* app = VKAppInfo::Instance();
    if (!app)
        throw kestrel::Error("the VK application settings are not initialised");
    return app->app_id;
}

// The answer's "response" list; the extension's answer is outside input.
const ValueArray& responseList(const char* method, const Value& answer) {
    const Value* response = answer.isRecord() ? answer.asRecord()->find("response") : nullptr;
    if (!response || !response->isArray())
        throw kestrel::Error(std::string(method) + ": \"response\" is missing");
    // The reference points into the answer, so it may be used only while the caller still holds
    // that value.
    return *response->asArray();
}

// Ids may come as numbers or as text: 42 and "42" both give "42". Anything else gives an empty
// text, which callers can test for.
std::string textOf(const Value& value) {
    if (value.isString())
        return value.asString();
    if (value.isNumber())
        return kestrel::JsonText::compact(value);
    return std::string();
}

}  // namespace

VKTessaroANEInterface::VKTessaroANEInterface(kestrel::IVK& context) : context_(context) {
    // Set before initialize, so that messages from the start-up itself reach the log.
    context_.set_logger(logLine);
    initialized_ = Promise::Create();
    // The callback captures the promise and not this, so it can still settle after the connection
    // is destroyed.
    PromisePtr initialized = initialized_;
    context_.initialize(appId())->listen([initialized](bool success, const Value& value) {
        logLine("vk initialized before");
        initialized->chain(success, value);
        logLine("vk initialized after");
        if (success)
            logLine("initialized!");
        else
            logLine("initialization error: " + kestrel::DebugFormat::Format(value));
    });
    // No method here waits for initialized_, so a failed start has no handler beyond the log line
    // above.
    initialized_->suppress();
}

PromisePtr VKTessaroANEInterface::query_profile() {
    std::optional<kestrel::VKAccessToken> token;
    // A token that cannot be read is treated like one that is absent: both end in the "no access
    // token" rejection.
    try {
        token = context_.get_token();
    } catch (const std::exception& e) {
        kestrel::Log.warning("vk", "Error get token: $(err)", Record{{"err", e.what()}});
        token.reset();
    }
    if (!token) {
        logLine("query profile no token");
        return Promise::Reject(Value::error(kestrel::Error("no access token")));
    }
    // For application "12", uid "345" and token "tok" this gives "12$345$*tok". It is built before
    // the request, so the profile carries the token that was current when the query began.
    const std::string material = appId() + "$" + token->uid + "$*" + token->token;
    return kestrel::ANEExtensionUtils::Promisify(
               context_.request("users.get", {{"fields", "photo_200"}}))
        ->then([material](const Value& answer) {
            const ValueArray& list = responseList("users.get", answer);
            if (list.empty() || !list.front().isRecord())
                throw kestrel::Error("users.get: \"response\" has no profile");
            const Record& entry = *list.front().asRecord();
            logLine("got my profile! " + kestrel::JsonText::compact(list.front()));
            auto profile = std::make_shared<VKOwnProfile>();
            const Value* id = entry.find("id");
            profile->user_id = id ? textOf(*id) : std::string();
            // The id is the one required field; a missing name or photo just becomes an empty
            // text.
            if (profile->user_id.empty())
                throw kestrel::Error("users.get: \"id\" is missing");
            profile->app_id = appId();
            profile->auth_token = material;
            const Value* name = entry.find("first_name");
            profile->name = name && name->isString() ? name->asString() : std::string();
            const Value* photo = entry.find("photo_200");
            profile->photo = photo && photo->isString() ? photo->asString() : std::string();
            // Set without asking VK, matching the "user_friends" scope that login requests.
            profile->permissions["user_friends"] = true;
            return Value(profile);
        });
}

PromisePtr VKTessaroANEInterface::login() {
    const std::weak_ptr<VKTessaroANEInterface*> self = self_;
    return kestrel::ANEExtensionUtils::Promisify(context_.login("user_friends"))
        ->then([self](const Value&) {
            kestrel::Log.trace("vk", "Got login info");
            const auto connection = self.lock();
            if (!connection || !*connection)
                throw kestrel::Error("the VK connection is gone");
            // The login's own answer is not used; the profile query reads the token again from the
            // extension.
            return Value((*connection)->query_profile());
        });
}

PromisePtr VKTessaroANEInterface::invite_friends(const ValueArray&) {
    return Promise::Reject(Value::error(kestrel::Error("not implemented")));
}

PromisePtr VKTessaroANEInterface::query_friends() {
    return kestrel::ANEExtensionUtils::Promisify(context_.request("friends.getAppUsers", {}))
        ->then([](const Value& answer) {
            ValueArray ids;
            // Gives one text for each entry, in the order of the answer; an entry that is neither
            // text nor number becomes an empty text and keeps its place.
            for (const Value& id : responseList("friends.getAppUsers", answer))
                ids.emplace_back(textOf(id));
            return Value(std::move(ids));
        });
}

bool VKTessaroANEInterface::logout() {
    context_.logout();
    return true;
}

PromisePtr VKTessaroANEInterface::request_permission(const std::string&) {
    return Promise::Resolve(Value(true));
}

}  // namespace match3
