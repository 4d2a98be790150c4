/*
 * Turns the callbacks and events of the Facebook context into promises. The constructor starts the
 * context and keeps one promise for that start; profile queries and logins chain on it, while
 * friends, logout and analytics events go straight to the context. A login or profile request
 * parks a promise in a member, and onEvent() settles it when the matching event arrives. A
 * finished login runs into queryProfile(), so both paths build the player's profile in
 * profileAfterStart(). Callbacks that use the connection carry a shared flag, cleared by the
 * destructor, and test it before touching members.
 */
#include "match3/service/facebook/FacebookTessaroANEInterface.h"

#include "ane/facebook/event/FacebookEvents.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/facebook/FacebookOwnProfile.h"

namespace match3 {

using kestrel::IFacebook;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

namespace {

// The context's profile inside a promise value.
struct ProfileBox : kestrel::Object {
    explicit ProfileBox(IFacebook::Profile profile) : profile(std::move(profile)) {}
    IFacebook::Profile profile;
};

// An empty optional becomes null, which profileAfterStart() reads as no profile, because a null
// value holds no ProfileBox.
Value Boxed(std::optional<IFacebook::Profile> profile) {
    return profile ? Value(std::make_shared<ProfileBox>(std::move(*profile))) : Value(nullptr);
}

// Evaluated as an argument of initialize(), so without an application the constructor throws
// before the context is started.
const std::string& AppId() {
    const FacebookAppInfo* app = FacebookAppInfo::Instance();
    if (!app)
        throw kestrel::Error("facebook extension: no Facebook application is configured");
    return app->get_appid();
}

// Tries the typed error event first, then a plain text, then a record with a text "reason".
// Anything else, such as a record whose reason is the number 5, gives the fixed text, so a
// rejected login carries a text in every case.
std::string ReasonOf(const Value& data) {
    if (auto error = data.objectAs<kestrel::FacebookLoginErrorEvent>())
        return error->reason;
    if (data.isString())
        return data.asString();
    if (data.isRecord())
        if (const Value* reason = data.asRecord()->find("reason"); reason && reason->isString())
            return reason->asString();
    return "facebook login error";
}

// The "id" of every entry of the Graph answer's "data" list, in order. The answer is outside
// input: "data" of another kind counts as missing, and an entry without a text id is refused
// naming its position.
kestrel::ValueArray GraphIds(const Value& answer) {
    if (!answer.isRecord())
        throw kestrel::Error("/me/friends: the answer is no object");
    // Missing "data" gives an empty list and so a resolved promise; it is not treated as a
    // failure.
    kestrel::ValueArray ids;
    const Value* data = answer.asRecord()->find("data");
    if (!data || !data->isArray())
        return ids;
    for (size_t i = 0; i < data->asArray()->size(); ++i) {
        const Value& entry = (*data->asArray())[i];
        const Value* id = entry.isRecord() ? entry.asRecord()->find("id") : nullptr;
        // One bad entry refuses the whole list: with entries 0 and 1 valid and the third without
        // an id, the error names entry 2 and no ids are returned.
        if (!id || !id->isString())
            throw kestrel::Error("/me/friends: entry " + std::to_string(i) + " has no text id");
        ids.push_back(*id);
    }
    return ids;
}

}  // namespace

FacebookTessaroANEInterface::FacebookTessaroANEInterface(std::shared_ptr<IFacebook> context)
    : context_(std::move(context)), initialized_(Promise::Create()) {
    if (!context_)
        throw kestrel::Error("facebook extension: no context");
    // Local copies let the lambdas capture these by value. The start callback then needs no access
    // to the connection, and the flag can still be read after the connection is destroyed.
    std::shared_ptr<bool> alive = alive_;
    PromisePtr initialized = initialized_;
    context_->initialize(
        AppId(),
        [](const std::string& message) {
            kestrel::Log.trace("facebook", "Facebook ANE: $(message)",
                               kestrel::Record{{"message", message}});
        },
        [initialized] { initialized->resolve(Value(true)); });
    // The flag has to be tested before onEvent(), since the raw pointer to the connection may
    // outlive it inside the handler.
    context_->setEventListener([this, alive](const std::string& event, const Value& data) {
        if (*alive)
            onEvent(event, data);
    });
}

// The flag is cleared first, so a handler or continuation that still runs finds the connection
// gone. Removing the event handler alone would not cover continuations already attached to
// promises.
FacebookTessaroANEInterface::~FacebookTessaroANEInterface() {
    *alive_ = false;
    context_->setEventListener(nullptr);
}

// A profile event settles the profile wait and leaves a login alone; the remaining events matter
// only while a login is pending.
void FacebookTessaroANEInterface::onEvent(const std::string& event, const Value& data) {
    if (event == "facebookProfileChanged") {
        // The waiter is moved out before it is resolved, so the slot is already empty if a
        // continuation starts another wait. The event's data is not used: the profile is read from
        // the context.
        if (PromisePtr waiter = std::move(pendingProfile_))
            waiter->resolve(Boxed(context_->getMyProfile()));
        return;
    }
    if (!pendingLogin_)
        return;
    // Taken out of the slot before settling, for the same reason as the profile waiter. An event
    // that is none of the three login outcomes puts the promise back, so unrelated events do not
    // end the login.
    PromisePtr login = std::move(pendingLogin_);
    if (event == "facebookLoginSuccess")
        login->resolve(Value(true));
    else if (event == "facebookLoginCanceled")
        login->resolve(Value(false));
    else if (event == "facebookLoginError")
        login->reject(Value(ReasonOf(data)));
    else
        pendingLogin_ = std::move(login);
}

// Gives a boxed profile or null. Without a token it answers null at once, and a profile the
// context already holds is returned without a request; otherwise the promise waits for
// "facebookProfileChanged".
PromisePtr FacebookTessaroANEInterface::waitProfile() {
    if (!context_->getAccessToken())
        return Promise::Resolve(Value(nullptr));
    if (std::optional<IFacebook::Profile> held = context_->getMyProfile())
        return Promise::Resolve(Boxed(std::move(held)));
    if (PromisePtr older = std::move(pendingProfile_))
        older->reject(Value("overriden"));
    // The promise must be in place before the request: an event raised during requestMyProfile()
    // would otherwise find no waiter and be lost.
    pendingProfile_ = Promise::Create();
    context_->requestMyProfile();
    return Promise::WithTimeout(pendingProfile_, ProfileWaitSeconds);
}

PromisePtr FacebookTessaroANEInterface::profileAfterStart() {
    const std::optional<IFacebook::AccessToken> token = context_->getAccessToken();
    if (!token)
        return Promise::Resolve(Value(nullptr));
    std::shared_ptr<bool> alive = alive_;
    // The token text is copied before the wait, so the finished profile carries the token that was
    // current when the query began, even if the context's token changes meanwhile.
    const std::string tokenText = token->token;
    // Both ways the wait can be rejected, a newer wait or the timeout, end in the second handler
    // as null, so the query resolves without a profile instead of failing.
    return waitProfile()->then(
        [this, alive, tokenText](const Value& value) {
            auto box = value.objectAs<ProfileBox>();
            if (!box)
                return Value(nullptr);
            const IFacebook::Profile& p = box->profile;
            auto profile = std::make_shared<FacebookOwnProfile>(p.id, tokenText, p.firstName);
            // A name in several lists ends with the last status set.
            for (const std::string& name : p.granted)
                profile->permissions.set(name, FacebookPermissionStatus::Granted);
            for (const std::string& name : p.declined)
                profile->permissions.set(name, FacebookPermissionStatus::Declined);
            for (const std::string& name : p.expired)
                profile->permissions.set(name, FacebookPermissionStatus::Expired);
            // If the connection went away during the wait, the listener call is dropped but the
            // caller still receives the profile.
            if (*alive && listener_)
                listener_->onProfileUpdated(profile);
            return Value(profile);
        },
        [](const Value&) { return Value(nullptr); });
}

PromisePtr FacebookTessaroANEInterface::queryProfile() {
    std::shared_ptr<bool> alive = alive_;
    // The flag is tested again here because the start may complete after the connection is
    // destroyed. The returned value wraps a promise, so the caller's promise follows the inner
    // query.
    return initialized_->then([this, alive](const Value&) {
        if (!*alive)
            return Value(nullptr);
        return Value(profileAfterStart());
    });
}

PromisePtr FacebookTessaroANEInterface::login() {
    // Without application info the login asks for an empty permission list instead of
    // dereferencing null.
    const FacebookAppInfo* app = FacebookAppInfo::Instance();
    return loginWithPermissions(app ? app->defaultLoginPermissions() : std::vector<std::string>{},
                                false);
}

PromisePtr FacebookTessaroANEInterface::loginWithPermissions(
    const std::vector<std::string>& permissions, bool) {
    std::shared_ptr<bool> alive = alive_;
    return initialized_->then([this, alive, permissions](const Value&) {
        if (!*alive)
            return Value(Promise::Reject(Value("facebook extension gone")));
        // The override happens after the start, not at the call. Two logins requested before the
        // start both wait; when it completes, the second rejects the first with "override".
        if (PromisePtr older = std::move(pendingLogin_))
            older->reject(Value("override"));
        PromisePtr login = Promise::Create();
        // Stored before context_->login(), so an event raised during that call finds it. The local
        // copy stays usable below even if onEvent() has emptied the member by then.
        pendingLogin_ = login;
        // A side branch for logging only. Its results are not passed on, so the caller still sees
        // an error through the continuation attached to the same promise further down.
        login->then(
            [](const Value& result) {
                kestrel::Log.trace("fblogin", "Facebook login result: $(result)",
                                   kestrel::Record{{"result", result}});
                return result;
            },
            [](const Value& err) {
                kestrel::Log.warning("fblogin", "Facebook login error: $(err)",
                                     kestrel::Record{{"err", err}});
                return Value();
            });
        context_->login(permissions);
        return Value(login->then([this, alive](const Value&) {
            if (!*alive)
                return Value(nullptr);
            // Went through or cancelled: a player logged in before still has a profile.
            return Value(queryProfile());
        }));
    });
}

PromisePtr FacebookTessaroANEInterface::inviteFriends(const std::vector<std::string>&) {
    return Promise::Reject(Value("not implemented"));
}

bool FacebookTessaroANEInterface::logout() {
    context_->logout();
    return true;
}

PromisePtr FacebookTessaroANEInterface::queryFriends() {
    // The callback holds the context itself rather than the connection, so a friends request can
    // be made and answered without touching the connection's members.
    std::shared_ptr<IFacebook> context = context_;
    return Promise::Create([context](const std::shared_ptr<kestrel::IPromiseResolver>& resolver) {
        context->graph("/me/friends", "GET", kestrel::Record{},
                       [resolver](bool success, const Value& answer) {
                           if (!success) {
                               resolver->reject(answer);
                               return;
                           }
                           // GraphIds() throws on malformed answers. The error is turned into a
                           // rejection here, so it does not escape into the context's callback and
                           // leave the promise unsettled.
                           try {
                               resolver->resolve(Value(GraphIds(answer)));
                           } catch (const kestrel::Error& e) {
                               resolver->reject(Value(std::string(e.what())));
                           }
                       });
    });
}

void FacebookTessaroANEInterface::send_event(const std::string& event,
                                             const kestrel::Record& params) {
    context_->send_event(event, params);
}

}  // namespace match3
