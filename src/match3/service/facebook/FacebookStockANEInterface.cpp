/*
 * Adapts a callback-based Facebook package to the promises of the connection interface. The
 * constructor starts the package; profile queries and logins then wait on initialized_, which
 * onSdkInitialized resolves, while logout and the friends request go straight to the package.
 * Queries and logins both end in extractProfile, which builds the profile from the package's
 * token, basic profile and permission lists and reports it to the listener before resolving.
 * Callbacks share ownership of the package and test alive_ before they touch this object.
 */
#include "match3/service/facebook/FacebookStockANEInterface.h"

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/facebook/FacebookOwnProfile.h"

namespace match3 {

using kestrel::IFacebookStock;
using kestrel::IPromiseResolver;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

namespace {

// An empty token counts as none, so callers have a single test for a missing login.
std::optional<std::string> TokenOf(IFacebookStock& package) {
    std::optional<std::string> token = package.accessToken();
    if (token && token->empty())
        return std::nullopt;
    return token;
}

}  // namespace

FacebookStockANEInterface::FacebookStockANEInterface(std::shared_ptr<IFacebookStock> package)
    : package_(std::move(package)), initialized_(Promise::Create()) {
    if (!package_)
        throw kestrel::Error("facebook package: none given");
    const FacebookAppInfo* app = FacebookAppInfo::Instance();
    if (!app)
        throw kestrel::Error("facebook package: no Facebook application is configured");
    // Comes last because it hands out this: the checks have passed, and initialized_ already
    // exists should the package report back from inside the call.
    package_->initialize(app->get_appid(), this);
}

FacebookStockANEInterface::~FacebookStockANEInterface() {
    *alive_ = false;
}

void FacebookStockANEInterface::onSdkInitialized() {
    initialized_->resolve(Value(true));
}

PromisePtr FacebookStockANEInterface::extractProfile() {
    std::shared_ptr<bool> alive = alive_;
    std::shared_ptr<IFacebookStock> package = package_;
    // Captures the package but not this, so the wait for the basic profile does not depend on this
    // object living on.
    PromisePtr ready = Promise::Create([package](const std::shared_ptr<IPromiseResolver>& r) {
        if (!TokenOf(*package)) {
            r->reject(Value("no access token"));
            return;
        }
        if (package->isBasicProfileReady()) {
            r->resolve(Value(true));
            return;
        }
        // The listener needs its own id to remove itself, yet the id is known only once it has
        // been added; the shared holder lets the callback read it later.
        auto id = std::make_shared<IFacebookStock::ProfileListenerId>();
        auto fired = std::make_shared<bool>(false);
        *id = package->addBasicProfileListener([r, package, id, fired] {
            // A repeated notice does nothing, so the listener is removed and the promise resolved
            // just once.
            if (*fired)
                return;
            *fired = true;
            package->removeBasicProfileListener(*id);
            r->resolve(Value(true));
        });
    });
    return ready->then([this, alive, package](const Value&) {
        std::optional<IFacebookStock::BasicProfile> basic = package->basicProfile();
        // Read again because the token may have gone while the basic profile was awaited.
        std::optional<std::string> token = TokenOf(*package);
        if (!token)
            return Value(Promise::Reject(Value("no access token")));
        if (!basic)
            return Value(Promise::Reject(Value("facebook package: no basic profile")));
        auto profile = std::make_shared<FacebookOwnProfile>(basic->id, *token, basic->firstName);
        for (const std::string& perm : package->grantedPermissions()) {
            kestrel::Log.info(LogSender, "Permission granted: $(perm)",
                              kestrel::Record{{"perm", perm}});
            profile->permissions.set(perm, FacebookPermissionStatus::Granted);
        }
        // Runs after the granted list, so a name found in both ends as Declined.
        for (const std::string& perm : package->deniedPermissions()) {
            kestrel::Log.info(LogSender, "Permission declined: $(perm)",
                              kestrel::Record{{"perm", perm}});
            profile->permissions.set(perm, FacebookPermissionStatus::Declined);
        }
        // listener_ is a member, so alive must be tested first; the caller gets the profile in
        // either case.
        if (*alive && listener_)
            listener_->onProfileUpdated(profile);
        return Value(profile);
    });
}

PromisePtr FacebookStockANEInterface::queryProfile() {
    std::shared_ptr<bool> alive = alive_;
    return initialized_->then([this, alive](const Value&) {
        // The object may have been destroyed while initialization was pending, and extractProfile
        // reads its members.
        if (!*alive)
            return Value(Promise::Reject(Value("facebook package gone")));
        return Value(extractProfile());
    });
}

PromisePtr FacebookStockANEInterface::login() {
    // Without application settings the login asks for an empty list of permissions.
    const FacebookAppInfo* app = FacebookAppInfo::Instance();
    return loginWithPermissions(app ? app->defaultLoginPermissions() : std::vector<std::string>{},
                                false);
}

// The rerequest flag is ignored: a declined permission is asked for in the same way as a new one.
PromisePtr FacebookStockANEInterface::loginWithPermissions(
    const std::vector<std::string>& permissions, bool) {
    std::shared_ptr<bool> alive = alive_;
    std::shared_ptr<IFacebookStock> package = package_;
    return initialized_->then([this, alive, package, permissions](const Value&) {
        // Joins the package's three callbacks into one promise: the first gives true, the second
        // false, and the third rejects with its message.
        PromisePtr outcome = Promise::Create();
        package->loginWithReadPermissions(
            permissions,
            IFacebookStock::LoginListener{
                [outcome] { outcome->resolve(Value(true)); },
                [outcome] { outcome->resolve(Value(false)); },
                [outcome](const std::string& message) { outcome->reject(Value(message)); }});
        return Value(outcome->then([this, alive, package](const Value& result) {
            if (!*alive)
                return Value(Promise::Reject(Value("facebook package gone")));
            // A false outcome fails only without a token. If a token is still held from before,
            // the login goes on to extractProfile and yields that player's profile.
            if (result.isBool() && !result.asBool() && !TokenOf(*package))
                return Value(Promise::Reject(Value("user canceled")));
            return Value(extractProfile());
        }));
    });
}

PromisePtr FacebookStockANEInterface::inviteFriends(const std::vector<std::string>&) {
    return Promise::Reject(Value("not implemented"));
}

bool FacebookStockANEInterface::logout() {
    package_->logout();
    // The result is true in every case; nothing the package does is awaited or checked.
    return true;
}

PromisePtr FacebookStockANEInterface::queryFriends() {
    // The request needs only the package, so its answer still arrives when this object is gone.
    std::shared_ptr<IFacebookStock> package = package_;
    return Promise::Create([package](const std::shared_ptr<IPromiseResolver>& r) {
        package->requestFriends(IFacebookStock::FriendsListener{
            [r](const std::vector<std::string>& ids) {
                // Each id becomes a text value, in the package's order.
                kestrel::ValueArray list(ids.begin(), ids.end());
                r->resolve(Value(std::move(list)));
            },
            [r](const std::string& message) { r->reject(Value(message)); }});
    });
}

}  // namespace match3
