/*
 * Logs a player in and delivers the account as a promise, starting from the host page, the stored
 * record, a network profile or a key. The usual path gets a profile from the network's connection,
 * passes it to a getUserFrom function, and repeats the bare server call until an answer can be
 * turned into a UserState; the loadUserFrom variants make that call once. A resolved null means
 * there is no account, while a rejection means the flow failed. Handlers share one disposed flag
 * through a shared pointer and test it before they use the loader or the model, since they may run
 * after the loader is gone.
 */
#include "match3/service/user/UserLoader.h"

#include <exception>
#include <utility>

#include "config/DeveloperData.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/auth/ILocalAuthStorage.h"
#include "match3/service/auth/ResultObject.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/gamepush/GamePushConnection.h"
#include "match3/service/google/GoogleManager.h"
#include "match3/service/google/GoogleProfile.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/ok/OKManager.h"
#include "match3/service/ok/OKOwnProfile.h"
#include "match3/service/user/IGameModel.h"
#include "match3/service/user/LocalSession.h"
#include "match3/service/user/LoginResult.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserState.h"
#include "match3/service/vk/VKManager.h"
#include "match3/service/vk/VKOwnProfile.h"
#include "match3/service/y8/Y8Connection.h"
#include "match3/service/y8/Y8Profile.h"
#include "match3/service/yandex/YandexConnection.h"

namespace match3 {

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

namespace {

// The reason a flow refuses with once the flag is set. It also replaces whatever other reason the
// flow failed with, see guarded.
constexpr const char* Disposed = "disposed";

// What the retried login of one network logs and refuses with.
struct Network {
    const char* name;     // in "Authenticated as <name> user"
    const char* request;  // in "Authenticating with <request> for uid"
    // Log sender for the network's traces and warnings.
    const char* sender;
    // Rejection reason when there is no profile to log in with; no attempt is made then.
    const char* missing;
    // VK, OK and MY log every failed attempt.
    bool warnEachAttempt;
};

// Run keeps the address of one of these in handlers that fire later, so they have to be objects of
// static lifetime and not temporaries.
const Network FB{"Facebook", "a Facebook signed request", "fbauth", "no fb profile", false};
const Network VK{"VK", "a VK authkey request", "vkauth", "no vk profile", true};
const Network OK{"OK", "a OK authkey request", "okauth", "no ok profile", true};
const Network MY{"MY", "a MY authkey request", "myauth", "no my profile", true};
const Network Yandex{"Yandex", "a Yandex signed request", "yaauth", "no yandex profile", false};
const Network GamePush{"GamePush", "a GamePush profile", "gamepushauth", "no gamepush profile",
                       false};
const Network Y8{"Y8", "a Y8 profile", "y8auth", "no y8 profile", false};
const Network Google{"Google", "a Google profile", "googleauth", "no google profile", false};

// A rejection inside a handler.
Value Fail(const Value& reason) {
    // Handlers return a Value, so a failure has to travel as a rejected promise inside one;
    // returning the bare reason would resolve the chain with it.
    return Value(Promise::Reject(reason));
}

// Packs an account for a promise, with null for "nobody", which callers treat as a normal outcome
// and not as a failure.
Value AccountOrNull(const std::shared_ptr<UserState>& user) {
    return user ? UserFlow::AccountValue(user) : Value(nullptr);
}

// The reverse of AccountOrNull: a nullish value gives a null pointer and is not passed to
// AccountOf.
std::shared_ptr<UserState> AccountIn(const Value& value) {
    return value.isNullish() ? nullptr : UserFlow::AccountOf(value);
}

// The call's promise; what it raises at once becomes its rejection.
template <class Call>
PromisePtr Started(Call call) {
    // The call runs here, before Started returns. That is why callers may pass lambdas that
    // capture their locals by reference.
    try {
        return call();
    } catch (const std::exception& e) {
        // The message text alone becomes the reason. Something thrown that does not derive from
        // std::exception is not caught and leaves through the caller.
        return Promise::Reject(Value(std::string(e.what())));
    }
}

// On for a flag that is present with any value but false: 0 or an empty text turns it on, while
// false or no flag leaves it off.
bool NoServerSave() {
    const std::optional<Value> flag = kestrel::DeveloperData::Instance().read("no-server-save");
    return flag && !(flag->isBool() && !flag->asBool());
}

// Targets are told apart by address, so the session must point at the shared HostTarget objects
// and not at copies.
bool IsWeb(const HostSession& host) {
    return host.target == &HostTarget::Web;
}

bool IsApp(const HostSession& host) {
    return host.target == &HostTarget::AndroidApp || host.target == &HostTarget::IOSApp ||
           host.target == &HostTarget::DesktopApp;
}

// The connection's profile promise; a missing connection rejects naming it.
template <class Manager>
PromisePtr ProfileFrom(Manager* manager, bool prompt, const char* missing) {
    if (!manager)
        return Promise::Reject(missing);
    // With prompt the manager may ask the player to log in; without it, only the profile it can
    // already query is used.
    return Started([&] { return prompt ? manager->login() : manager->queryProfile(); });
}

}  // namespace

// The whole of one retried login: the traces, the attempts, the account.
class UserLoader::Retried {
public:
    // The call is kept as a function because each attempt must start a fresh request; a promise
    // could be awaited again but not restarted. The profile is held by shared pointer until the
    // account has been made from it.
    static PromisePtr Run(UserLoader& loader, const Network& network, const std::string& userId,
                          std::function<PromisePtr()> call,
                          std::shared_ptr<const SocialProfile> profile) {
        Log.trace(network.sender,
                  std::string("Authenticating with ") + network.request + " for uid=$(uid)...",
                  Record{{"uid", userId}});
        // Copied out of the loader so that the handlers can read the flag after the loader has
        // been destroyed.
        const std::shared_ptr<bool> disposed = loader.disposed_;
        const Network* net = &network;
        PromisePtr attempts = Promise::Repeat(
            [disposed, call, net]() -> PromisePtr {
                // Tested before each attempt because the call captures the loader itself. It also
                // ends the repetition from sending further logins after a disposal.
                if (*disposed)
                    return Promise::Reject(Disposed);
                // The time limit covers one attempt and not the whole login, so the total wait can
                // reach the limit multiplied by the number of attempts.
                PromisePtr attempt =
                    Promise::WithTimeout(Started(call), UserLoader::AttemptTimeout);
                if (!net->warnEachAttempt)
                    return attempt;
                return attempt->except([net](const Value& reason) {
                    Log.warning(net->sender, "Auth attempt failed: $(reason)",
                                Record{{"reason", reason}});
                    // The reason is passed on as a failure again. Returning normally after the
                    // warning would make the failed attempt look like a success and stop the
                    // repetition.
                    return Fail(reason);
                });
            },
            UserLoader::Attempts);
        // The handler works on the model directly and needs nothing from the loader once the flag
        // has been tested.
        IGameModel* model = &loader.model_;
        return attempts->then([disposed, model, net, profile](const Value& answer) -> Value {
            if (*disposed)
                return Fail(Disposed);
            return MakeAccount(*model, answer, net->sender,
                               std::string("Authenticated as ") + net->name +
                                   " user, with player uid=$(uid). Fetching save game...",
                               profile.get());
        });
    }

    // The account of a login answer (none for an empty one), traced, with the display
    // profile of the identity used.
    static Value MakeAccount(IGameModel& model, const Value& answer, const char* sender,
                             const std::string& trace, const SocialProfile* profile) {
        // An answer that holds no login result gives a null account and not an error.
        const auto result = answer.objectAs<ResultObject<LoginResult>>();
        if (!result)
            return Value(nullptr);
        // Single attempts pass an empty trace to stay silent.
        if (!trace.empty())
            Log.trace(sender, trace, Record{{"uid", result->uid}});
        // The account is built from the answer first; the display profile is then set on it. Key
        // logins have no profile and leave defaultProfile as the account came with it.
        std::shared_ptr<UserState> user = UserState::FromLoginResult(model, *result);
        if (profile)
            user->defaultProfile = model.profileOf(profile);
        return UserFlow::AccountValue(user);
    }
};

// Wraps the four logins that need nothing but a profile, once, for loadUserFromFB and its
// siblings. The lambdas capture this, so the loader has to stay at its address. Yandex, Y8 and
// GamePush also take a local uid and go through singleAttempt directly.
UserLoader::UserLoader(IGameModel& model) : model_(model) {
    fbLogin_ = makeProfileLogin<FacebookOwnProfile>(
        [this](const std::shared_ptr<FacebookOwnProfile>& p) { return loadUserFromFBProfile(p); });
    okLogin_ = makeProfileLogin<OKOwnProfile>(
        [this](const std::shared_ptr<OKOwnProfile>& p) { return loadUserFromOKProfile(p); });
    vkLogin_ = makeProfileLogin<VKOwnProfile>(
        [this](const std::shared_ptr<VKOwnProfile>& p) { return loadUserFromVKProfile(p); });
    myLogin_ = makeProfileLogin<MYOwnProfile>(
        [this](const std::shared_ptr<MYOwnProfile>& p) { return loadUserFromMYProfile(p); });
}

// Promises handed out earlier may settle after this. Their handlers share ownership of the flag,
// find it true and stop before they reach the destroyed loader.
UserLoader::~UserLoader() {
    *disposed_ = true;
}

// Requests under way are not cancelled; their results are refused when they arrive. The flag is
// not cleared again here, so a disposed loader stays unusable. Calling this twice does no harm.
void UserLoader::dispose() {
    *disposed_ = true;
}

// The outermost layer of a flow. The flag is read when the promise settles, not when it is
// wrapped, so a login disposed midway ends as "disposed" whether it succeeded or timed out.
// Wrapping an already guarded promise changes nothing.
PromisePtr UserLoader::guarded(const PromisePtr& promise) const {
    const std::shared_ptr<bool> disposed = disposed_;
    return promise->then(
        [disposed](const Value& value) { return *disposed ? Fail(Disposed) : value; },
        [disposed](const Value& reason) { return Fail(*disposed ? Value(Disposed) : reason); });
}

template <class Profile>
UserLoader::ProfileLogin<Profile> UserLoader::makeProfileLogin(ProfileLogin<Profile> bareCall) {
    // The bare call is copied into the returned function and started anew on each use;
    // singleAttempt then turns its answer into an account.
    return [this, bareCall](const std::shared_ptr<Profile>& profile) {
        return singleAttempt(bareCall(profile), profile);
    };
}

// Takes a request that has been started already, so it can neither repeat it nor trace its
// beginning. No time limit is added either; a caller that needs one has to set it.
PromisePtr UserLoader::singleAttempt(const PromisePtr& bare,
                                     std::shared_ptr<const SocialProfile> profile) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    const std::shared_ptr<bool> disposed = disposed_;
    IGameModel* model = &model_;
    return guarded(bare->then([disposed, model, profile](const Value& answer) -> Value {
        if (*disposed)
            return Fail(Disposed);
        // Empty sender and trace: the account is made without a log line.
        return Retried::MakeAccount(*model, answer, "", "", profile.get());
    }));
}

// ---- start-up ----

PromisePtr UserLoader::loadCurrentUser() {
    // Chooses the start-up path from the target and, on the web, from the embedding page. The
    // results are guarded here once more, so inner steps that swallow a failure cannot hide a
    // disposal.
    if (*disposed_)
        return Promise::Reject(Disposed);
    const HostSession& host = HostSession::Instance();
    if (IsWeb(host)) {
        const HostEmbed* embed = host.embedder;
        // On Facebook, VK, OK and MY pages the player is whoever the page reports; the stored
        // record is not read on these paths.
        if (embed == &HostEmbed::Facebook) {
            captureSession();
            return guarded(facebookCanvasLogin());
        }
        if (embed == &HostEmbed::VK || embed == &HostEmbed::OK || embed == &HostEmbed::MY) {
            captureSession();
            return guarded(portalLogin(*embed));
        }
        // These hosts are asked without a prompt, and their answer is weighed against the stored
        // account.
        if (embed == &HostEmbed::Yandex || embed == &HostEmbed::GamePush ||
            embed == &HostEmbed::Y8) {
            if (embed == &HostEmbed::GamePush)
                Log.trace("UserLoader",
                          "GamePush embedder detected, trying to load user from GamePush");
            return guarded(silentHostLogin(*embed));
        }
        // Reached with no embedding page as well as with one not handled above.
        return guarded(localOrFacebook());
    }
    // Apps rely on the stored record alone. With none, the promise resolves to null and no network
    // login is tried.
    if (IsApp(host))
        return guarded(loadLocalUser()->then([this, disposed = disposed_](const Value& local) {
            if (*disposed)
                return Fail(Disposed);
            return Value(tryVerifyUserAuth(AccountIn(local)));
        }));
    // The target is neither the web nor one of the three app targets.
    return Promise::Reject("invalid target");
}

// A model may have no local session; there is then nothing to capture.
void UserLoader::captureSession() {
    if (LocalSession* session = model_.localSession())
        session->captureSession();
}

// A stored account wins and is verified. Facebook is asked silently only when there is none, and
// its failure means a new player, not an error.
PromisePtr UserLoader::localOrFacebook() {
    const std::shared_ptr<bool> disposed = disposed_;
    return loadLocalUser()->then([this, disposed](const Value& value) -> Value {
        if (*disposed)
            return Fail(Disposed);
        if (std::shared_ptr<UserState> local = AccountIn(value)) {
            Log.trace("user", "Found local authorization: $(uid)",
                      Record{{"uid", local->getUID()}});
            return Value(tryVerifyUserAuth(local));
        }
        Log.trace("user", "No local user, trying Facebook login");
        // An account of the silent Facebook login is not verified again.
        return Value(loginFBUser(false)->except([](const Value& reason) {
            Log.trace("user",
                      "Login with Facebook failed: $(reason)\nShould continue as a new player",
                      Record{{"reason", reason}});
            // Null tells the caller to start a new player. A disposal during the Facebook login
            // lands here too, and the guard in loadCurrentUser turns it back into a refusal.
            return Value(nullptr);
        }));
    });
}

// The branches only choose texts, a profile source and a login; the chain below is shared. The
// last branch takes any page that is not VK or OK as MY, so callers must pass one of these three.
PromisePtr UserLoader::portalLogin(const HostEmbed& embed) {
    const char* sender = nullptr;
    const char* warning = nullptr;
    const char* failure = nullptr;
    PromisePtr profile;
    std::function<PromisePtr(const Value&)> login;
    if (&embed == &HostEmbed::VK) {
        sender = VK.sender;
        warning = "VK authorization failed: $(reason)";
        failure = "vk login failed";
        // No prompt: the page is expected to supply the profile on its own.
        profile = ProfileFrom(VKManager::Instance(), false, "no vk connection");
        login = [this](const Value& p) { return getUserFromVKProfile(p.objectAs<VKOwnProfile>()); };
    } else if (&embed == &HostEmbed::OK) {
        sender = OK.sender;
        warning = "OK authorization failed: $(reason)";
        failure = "ok login failed";
        profile = ProfileFrom(OKManager::Instance(), false, "no ok connection");
        login = [this](const Value& p) { return getUserFromOKProfile(p.objectAs<OKOwnProfile>()); };
    } else {
        sender = MY.sender;
        warning = "MY authorization failed: $(reason)";
        failure = "my login failed";
        // MYConnection is queried through query_profile, a name that ProfileFrom does not call, so
        // the null test and the Started wrapping are repeated by hand.
        MYConnection* my = MYConnection::Instance();
        profile = my ? Started([my] { return my->query_profile(); })
                     : Promise::Reject("no my connection");
        login = [this](const Value& p) { return getUserFromMYProfile(p.objectAs<MYOwnProfile>()); };
    }
    const std::shared_ptr<bool> disposed = disposed_;
    // The failure handler comes last so that it covers a missing connection, a failed query, an
    // absent profile and a login whose attempts ran out.
    return profile
        ->then([disposed, login](const Value& p) -> Value {
            if (*disposed)
                return Fail(Disposed);
            return Value(login(p));
        })
        ->except([sender, warning, failure](const Value& reason) {
            // The real reason goes to the log; the caller gets the fixed text of the network.
            Log.warning(sender, warning, Record{{"reason", reason}});
            return Fail(failure);
        });
}

// Tries the profile silently first and falls back to the prompt in two cases: the query failed, or
// it succeeded without yielding a profile. A missing manager is not prompted for; it goes straight
// to the failure handler at the end.
PromisePtr UserLoader::facebookCanvasLogin() {
    FacebookManager* manager = FacebookManager::Instance();
    const std::shared_ptr<bool> disposed = disposed_;
    PromisePtr profile = !manager ? Promise::Reject(FacebookManager::NoConnection)
                                  : Started([manager] { return manager->queryProfile(); })
                                        ->then(
                                            [this, disposed](const Value& found) -> Value {
                                                if (*disposed)
                                                    return Fail(Disposed);
                                                // A usable profile is passed through unchanged, so
                                                // the next step sees the same kind of value whether
                                                // it came from the query or from the prompt.
                                                return found.objectAs<FacebookOwnProfile>()
                                                           ? found
                                                           : Value(facebookPrompt());
                                            },
                                            [this, disposed](const Value&) -> Value {
                                                if (*disposed)
                                                    return Fail(Disposed);
                                                return Value(facebookPrompt());
                                            });
    return profile
        ->then([this, disposed](const Value& found) -> Value {
            if (*disposed)
                return Fail(Disposed);
            return Value(getUserFromFBProfile(found.objectAs<FacebookOwnProfile>()));
        })
        ->except([](const Value& reason) {
            Log.warning("fbauth", "Facebook authorization failed: $(reason)",
                        Record{{"reason", reason}});
            return Fail("fbauth login failed");
        });
}

// Repeats by calling itself from the failure handler, with a pause between rounds and no limit on
// their number. The manager is looked up again in each round, so the loop ends with a rejection if
// the connection has gone.
PromisePtr UserLoader::facebookPrompt() {
    FacebookManager* manager = FacebookManager::Instance();
    if (!manager)
        return Promise::Reject(FacebookManager::NoConnection);
    const std::shared_ptr<bool> disposed = disposed_;
    // The canvas always has a player: prompt again until the login call succeeds.
    return Started([manager] { return manager->login(); })
        ->except([this, disposed](const Value& reason) -> Value {
            // Disposal is the other way out of the loop, tested here and again after the pause,
            // since the loader may be disposed while waiting.
            if (*disposed)
                return Fail(Disposed);
            Log.warning("fbauth", "Unable to connect to Facebook, retrying in 3...\n\t$(reason)",
                        Record{{"reason", reason}});
            return Value(Promise::WallClockDelay(PromptPause)->then([this, disposed](const Value&) {
                return *disposed ? Fail(Disposed) : Value(facebookPrompt());
            }));
        });
}

// The stored account is loaded first because its uid goes into the host login. The two accounts
// are then compared, and the chosen one is verified.
PromisePtr UserLoader::silentHostLogin(const HostEmbed& embed) {
    const std::shared_ptr<bool> disposed = disposed_;
    // The address identifies the page and is compared in a later handler, so embed must be one of
    // the shared HostEmbed objects and not a temporary.
    const HostEmbed* host = &embed;
    return loadLocalUser()->then([this, disposed, host](const Value& value) -> Value {
        if (*disposed)
            return Fail(Disposed);
        std::shared_ptr<UserState> local = AccountIn(value);
        if (host == &HostEmbed::GamePush)
            Log.trace("UserLoader", "Got local user on gamepush, trying to autologin");
        // No stored account gives an empty uid, which the login call can tell from a real one.
        const LocalUid uid = local ? LocalUid(local->getUID()) : std::nullopt;
        const char* sender = nullptr;
        const char* name = nullptr;
        PromisePtr login;
        if (host == &HostEmbed::Yandex) {
            sender = Yandex.sender;
            name = "Yandex";
            login = loginYandexUser(uid, false);
        } else if (host == &HostEmbed::GamePush) {
            sender = GamePush.sender;
            name = "GamePush";
            login = loginGamePushUser(uid, false);
        } else {
            sender = Y8.sender;
            name = "Y8";
            login = loginY8User(uid, false);
        }
        const std::string unable = std::string("Unable to login with ") + name + ": $(reason)";
        // The failure handler sits between login and choice: a host that cannot log in counts as
        // "no host user" and the stored account is used. Placed after the choice, it would also
        // swallow failures of the verification.
        return Value(
            login
                ->except([sender, unable](const Value& reason) {
                    Log.warning(sender, unable, Record{{"reason", reason}});
                    return Value(nullptr);
                })
                ->then([this, disposed, local, sender, name](const Value& answer) -> Value {
                    if (*disposed)
                        return Fail(Disposed);
                    // With neither a stored nor a host account the choice is null, and
                    // tryVerifyUserAuth resolves to null without a request.
                    return Value(
                        tryVerifyUserAuth(chooseHostUser(local, AccountIn(answer), sender, name)));
                }));
    });
}

// Picks one of two accounts, either of which may be null, and disposes the other. Take local uid
// 7: a host account 7 replaces it; a host account 9 replaces it if the local one has linked
// providers; a host account 9 is dropped if it has none. With both null the result is null.
std::shared_ptr<UserState> UserLoader::chooseHostUser(const std::shared_ptr<UserState>& local,
                                                      const std::shared_ptr<UserState>& hosted,
                                                      const char* sender, const char* name) {
    const std::string host = name;
    std::shared_ptr<UserState> chosen;
    std::string line;
    if (!hosted) {
        line = "No " + host + " user, continue with local";
        chosen = local;
    } else if (!local) {
        line = "No local user, continue with " + host;
        chosen = hosted;
    } else if (hosted->getUID() == local->getUID()) {
        // Two separate objects for the same player: the one just built from the login answer is
        // kept and the stored one is disposed.
        line = host + " reports the same user";
        chosen = hosted;
    } else if (local->info.hasProviders()) {
        line = "Got " + host + " user, abandoing current user as it has other authorizations";
        chosen = hosted;
    } else {
        // Without a linked provider the local account could not be reached again through another
        // network, so it is the one that is kept.
        line = "Local user has no other authorization, continue with local user";
        chosen = local;
    }
    Log.info(sender, line);
    // The account left behind is nobody's: its services stop now.
    for (const auto& user : {local, hosted})
        if (user && user != chosen)
            user->dispose();
    // The loop above compares objects and not uids, so a second object of the same player is
    // disposed too.
    return chosen;
}

// Reads the stored record and builds an account from it. A model without storage gives null, the
// same as a record that holds no account.
PromisePtr UserLoader::loadLocalUser() {
    if (*disposed_)
        return Promise::Reject(Disposed);
    ILocalAuthStorage* storage = model_.localAuth();
    if (!storage)
        return Promise::Resolve(Value(nullptr));
    const std::shared_ptr<bool> disposed = disposed_;
    IGameModel* model = &model_;
    return guarded(Started([storage] {
                       return storage->loadState();
                   })->then([disposed, model](const Value& record) -> Value {
        if (*disposed)
            return Fail(Disposed);
        // FromSharedObject can yield no account; that is passed on as null so that start-up can
        // try its next source.
        return AccountOrNull(UserState::FromSharedObject(*model, record));
    }));
}

// Asks the server to refresh the account's information and waits a limited time for it. The
// outcome does not decide the login: success, failure and a timeout all resolve with the same
// account.
PromisePtr UserLoader::tryVerifyUserAuth(const std::shared_ptr<UserState>& user) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    // Nothing to verify: "no account" is passed through, so callers need no test of their own.
    if (!user)
        return Promise::Resolve(Value(nullptr));
    // Not cancelled when the wait runs out: a late answer still updates the account.
    PromisePtr request =
        Started([&user] {
            // Both outcomes are turned into an empty value, so a failed refresh cannot reject the
            // race below.
            return user->auth().requestUpdateUserInfo();
        })->then([](const Value&) { return Value(); }, [](const Value&) { return Value(); });
    // With the developer flag on there is no wait, but the refresh has already been sent and may
    // still update the account.
    const double wait = NoServerSave() ? 0 : VerifyTimeout;
    const Value account = UserFlow::AccountValue(user);
    if (wait <= 0)
        return Promise::Resolve(account);
    // Whichever ends first releases the account. The delay only bounds the wait and leaves the
    // request running.
    return guarded(Promise::Race({Value(request), Value(Promise::WallClockDelay(wait))})
                       ->then([account](const Value&) { return account; }));
}

// ---- key, token and one-time key ----

PromisePtr UserLoader::keyLogin(const char* what, std::function<PromisePtr()> call) {
    // The repeated login for credentials that are not a network profile. It follows the same steps
    // as Retried::Run, without a warning per attempt and without a display profile.
    if (*disposed_)
        return Promise::Reject(Disposed);
    Log.trace("login", std::string("Authenticating with ") + what + "...");
    const std::shared_ptr<bool> disposed = disposed_;
    IGameModel* model = &model_;
    PromisePtr attempts = Promise::Repeat(
        [disposed, call]() -> PromisePtr {
            if (*disposed)
                return Promise::Reject(Disposed);
            // As with the network logins, the limit applies to each attempt separately.
            return Promise::WithTimeout(Started(call), AttemptTimeout);
        },
        Attempts);
    return guarded(attempts->then([disposed, model](const Value& answer) -> Value {
        if (*disposed)
            return Fail(Disposed);
        // The null profile leaves the account's defaultProfile untouched.
        return Retried::MakeAccount(*model, answer, "login",
                                    "Authenticated as player uid=$(uid). Fetching save game...",
                                    nullptr);
    }));
}

PromisePtr UserLoader::loginWithPKey(const std::string& uid, const std::string& pkey) {
    AuthService* auth = &model_.authService();
    // The uid and key are copied into the function, because later attempts run after this method
    // has returned and its reference parameters may be gone.
    return keyLogin("pkey", [auth, uid, pkey] { return auth->loginWithPKey(uid, pkey); });
}

PromisePtr UserLoader::loginWithToken(const std::string& token) {
    AuthService* auth = &model_.authService();
    return keyLogin("a token", [auth, token] { return auth->loginWithToken(token); });
}

PromisePtr UserLoader::loginWithTempkey(const std::string& tempkey) {
    AuthService* auth = &model_.authService();
    return keyLogin("a tempkey", [auth, tempkey] { return auth->loginWithTempkey(tempkey); });
}

// ---- prompt-flag logins ----

PromisePtr UserLoader::loginFBUser(bool prompt) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    // The pattern of the prompt-flag logins: get the profile, test the flag, hand the profile to
    // the retried login. A value that is no Facebook profile becomes null there and is refused
    // with "no fb profile".
    return guarded(ProfileFrom(FacebookManager::Instance(), prompt, FacebookManager::NoConnection)
                       ->then([this, disposed = disposed_](const Value& p) -> Value {
                           if (*disposed)
                               return Fail(Disposed);
                           return Value(getUserFromFBProfile(p.objectAs<FacebookOwnProfile>()));
                       }));
}

// For a caller that already has the profile: the connection is not asked, and the disposal and
// null tests are made in getUserFromFBProfile.
PromisePtr UserLoader::loginFBUserWithProfile(const std::shared_ptr<FacebookOwnProfile>& profile) {
    return getUserFromFBProfile(profile);
}

PromisePtr UserLoader::loginOKUser(bool prompt) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    return guarded(ProfileFrom(OKManager::Instance(), prompt, "no ok connection")
                       ->then([this, disposed = disposed_](const Value& p) -> Value {
                           if (*disposed)
                               return Fail(Disposed);
                           return Value(getUserFromOKProfile(p.objectAs<OKOwnProfile>()));
                       }));
}

PromisePtr UserLoader::loginVKUser(bool prompt) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    return guarded(ProfileFrom(VKManager::Instance(), prompt, "no vk connection")
                       ->then([this, disposed = disposed_](const Value& p) -> Value {
                           if (*disposed)
                               return Fail(Disposed);
                           return Value(getUserFromVKProfile(p.objectAs<VKOwnProfile>()));
                       }));
}

// The local uid is copied through the profile step into the login call, which sends it along with
// the signature.
PromisePtr UserLoader::loginYandexUser(const LocalUid& localUid, bool prompt) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    // Instance() returns a reference here, so its address is taken to fit the pointer that
    // ProfileFrom expects.
    return guarded(ProfileFrom(&YandexConnection::Instance(), prompt, "no yandex connection")
                       ->then([this, localUid, disposed = disposed_](const Value& p) -> Value {
                           if (*disposed)
                               return Fail(Disposed);
                           return Value(
                               getUserFromYandexProfile(p.objectAs<YandexProfile>(), localUid));
                       }));
}

PromisePtr UserLoader::loginGamePushUser(const LocalUid& localUid, bool prompt) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    return guarded(ProfileFrom(&GamePushConnection::Instance(), prompt, "no gamepush connection")
                       ->then([this, localUid, disposed = disposed_](const Value& p) -> Value {
                           if (*disposed)
                               return Fail(Disposed);
                           return Value(
                               getUserFromGamePushProfile(p.objectAs<GamePushProfile>(), localUid));
                       }));
}

PromisePtr UserLoader::loginY8User(const LocalUid& localUid, bool prompt) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    // The Y8 manager can be null, and the login is then refused with "no y8 connection".
    return guarded(ProfileFrom(Y8Manager::Instance(), prompt, "no y8 connection")
                       ->then([this, localUid, disposed = disposed_](const Value& p) -> Value {
                           if (*disposed)
                               return Fail(Disposed);
                           return Value(getUserFromY8Profile(p.objectAs<Y8Profile>(), localUid));
                       }));
}

PromisePtr UserLoader::loginY8UserWithProfile(const std::shared_ptr<Y8Profile>& profile,
                                              const LocalUid& localUid) {
    return getUserFromY8Profile(profile, localUid);
}

// Prompt is accepted to match the other logins but has no effect: the popup opens either way, so
// this is not a silent login.
PromisePtr UserLoader::loginGoogleUser(const LocalUid& localUid, bool /*prompt*/) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    // The sign-in popup is the only source of a Google profile.
    return guarded(Started([] {
                       return GoogleManager::Instance().loginViaProxyPopup();
                   })->then([this, localUid, disposed = disposed_](const Value& p) -> Value {
        if (*disposed)
            return Fail(Disposed);
        return Value(getUserFromGoogleProfile(p.objectAs<GoogleProfile>(), localUid));
    }));
}

PromisePtr UserLoader::loginGoogleUserWithProfile(const std::shared_ptr<GoogleProfile>& profile,
                                                  const LocalUid& localUid) {
    return getUserFromGoogleProfile(profile, localUid);
}

// Logs in with the profile's token under an application id named by the caller, where the ordinary
// Facebook login names none. It makes one attempt with its own time limit and does not repeat it.
PromisePtr UserLoader::loginFBUserWithAnotherApp(const std::shared_ptr<FacebookOwnProfile>& profile,
                                                 const std::string& appId) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    if (!profile)
        return Promise::Reject(FB.missing);
    const std::shared_ptr<bool> disposed = disposed_;
    IGameModel* model = &model_;
    AuthService* auth = &model_.authService();
    // The token is read while Started runs the call, so capturing by reference is enough; the
    // handler below needs its own copy of the profile pointer.
    PromisePtr call = Promise::WithTimeout(
        Started([&] { return auth->loginWithFBSignedRequest(profile->access_token, appId); }),
        AnotherAppTimeout);
    return guarded(call->then([disposed, model, profile](const Value& answer) -> Value {
        if (*disposed)
            return Fail(Disposed);
        return Retried::MakeAccount(
            *model, answer, FB.sender,
            "Authenticated as Facebook user, with player uid=$(uid). Fetching save game...",
            profile.get());
    }));
}

// ---- retried logins with a profile ----

PromisePtr UserLoader::getUserFromFBProfile(const std::shared_ptr<FacebookOwnProfile>& profile) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    // A missing profile is refused before the repetition starts; the bare call would refuse it in
    // the same way on every attempt.
    if (!profile)
        return Promise::Reject(FB.missing);
    // The function captures the profile by shared pointer, which keeps it alive for attempts made
    // after this method returns.
    return guarded(Retried::Run(
        *this, FB, profile->uid, [this, profile] { return loadUserFromFBProfile(profile); },
        profile));
}

PromisePtr UserLoader::getUserFromVKProfile(const std::shared_ptr<VKOwnProfile>& profile) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    if (!profile)
        return Promise::Reject(VK.missing);
    // The user id given here is for the trace alone; the server call identifies the player by the
    // profile's auth token.
    return guarded(Retried::Run(
        *this, VK, profile->user_id, [this, profile] { return loadUserFromVKProfile(profile); },
        profile));
}

PromisePtr UserLoader::getUserFromOKProfile(const std::shared_ptr<OKOwnProfile>& profile) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    if (!profile)
        return Promise::Reject(OK.missing);
    return guarded(Retried::Run(
        *this, OK, profile->user_id, [this, profile] { return loadUserFromOKProfile(profile); },
        profile));
}

PromisePtr UserLoader::getUserFromMYProfile(const std::shared_ptr<MYOwnProfile>& profile) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    if (!profile)
        return Promise::Reject(MY.missing);
    return guarded(Retried::Run(
        *this, MY, profile->user_id, [this, profile] { return loadUserFromMYProfile(profile); },
        profile));
}

PromisePtr UserLoader::getUserFromYandexProfile(const std::shared_ptr<YandexProfile>& profile,
                                                const LocalUid& localUid) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    if (!profile)
        return Promise::Reject(Yandex.missing);
    // Yandex may supply no user id. The empty text only fills the trace, since the login itself
    // uses the application id, the signature and the local uid.
    return guarded(Retried::Run(
        *this, Yandex, profile->user_id.value_or(""),
        [this, profile, localUid] { return loadUserFromYandexProfile(profile, localUid); },
        profile));
}

PromisePtr UserLoader::getUserFromGamePushProfile(const std::shared_ptr<GamePushProfile>& profile,
                                                  const LocalUid& localUid) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    if (!profile)
        return Promise::Reject(GamePush.missing);
    // The local uid is captured by value, so each attempt sends the same one even if the caller's
    // copy has changed.
    return guarded(Retried::Run(
        *this, GamePush, profile->userID,
        [this, profile, localUid] { return loadUserFromGamePushProfile(profile, localUid); },
        profile));
}

PromisePtr UserLoader::getUserFromY8Profile(const std::shared_ptr<Y8Profile>& profile,
                                            const LocalUid& localUid) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    if (!profile)
        return Promise::Reject(Y8.missing);
    return guarded(Retried::Run(
        *this, Y8, profile->user_id,
        [this, profile, localUid] { return loadUserFromY8Profile(profile, localUid); }, profile));
}

PromisePtr UserLoader::getUserFromGoogleProfile(const std::shared_ptr<GoogleProfile>& profile,
                                                const LocalUid& localUid) {
    if (*disposed_)
        return Promise::Reject(Disposed);
    if (!profile)
        return Promise::Reject(Google.missing);
    // Repeated attempts reuse the profile from the popup; the player is not asked to sign in again
    // between them.
    return guarded(Retried::Run(
        *this, Google, profile->user_id,
        [this, profile, localUid] { return loadUserFromGoogleProfile(profile, localUid); },
        profile));
}

// ---- single-attempt logins ----

PromisePtr UserLoader::loadUserFromFB(const std::shared_ptr<FacebookOwnProfile>& profile) {
    // Runs the wrapper built in the constructor: one attempt, with the account made from its
    // answer.
    return fbLogin_(profile);
}

PromisePtr UserLoader::loadUserFromOK(const std::shared_ptr<OKOwnProfile>& profile) {
    return okLogin_(profile);
}

PromisePtr UserLoader::loadUserFromVK(const std::shared_ptr<VKOwnProfile>& profile) {
    return vkLogin_(profile);
}

PromisePtr UserLoader::loadUserFromMY(const std::shared_ptr<MYOwnProfile>& profile) {
    return myLogin_(profile);
}

PromisePtr UserLoader::loadUserFromYandex(const std::shared_ptr<YandexProfile>& profile,
                                          const LocalUid& localUid) {
    // The local uid does not fit the stored one-argument wrappers, so the bare call is started
    // here and its promise handed over.
    return singleAttempt(loadUserFromYandexProfile(profile, localUid), profile);
}

PromisePtr UserLoader::loadUserFromY8(const std::shared_ptr<Y8Profile>& profile,
                                      const LocalUid& localUid) {
    return singleAttempt(loadUserFromY8Profile(profile, localUid), profile);
}

PromisePtr UserLoader::loadUserFromGamePush(const std::shared_ptr<GamePushProfile>& profile,
                                            const LocalUid& localUid) {
    return singleAttempt(loadUserFromGamePushProfile(profile, localUid), profile);
}

// ---- bare calls ----

PromisePtr UserLoader::loadUserFromFBProfile(const std::shared_ptr<FacebookOwnProfile>& profile) {
    // The bare calls resolve with the server's raw answer and not an account; Retried or
    // singleAttempt converts it. They test for null themselves because singleAttempt callers reach
    // them without an earlier check.
    if (!profile)
        return Promise::Reject(FB.missing);
    AuthService& auth = model_.authService();
    // No application id is passed here, unlike in loginFBUserWithAnotherApp.
    return Started(
        [&] { return auth.loginWithFBSignedRequest(profile->access_token, std::nullopt); });
}

PromisePtr UserLoader::loadUserFromOKProfile(const std::shared_ptr<OKOwnProfile>& profile) {
    if (!profile)
        return Promise::Reject(OK.missing);
    AuthService& auth = model_.authService();
    return Started([&] { return auth.loginWithOKAuthKey(profile->auth_token); });
}

PromisePtr UserLoader::loadUserFromVKProfile(const std::shared_ptr<VKOwnProfile>& profile) {
    if (!profile)
        return Promise::Reject(VK.missing);
    AuthService& auth = model_.authService();
    return Started([&] { return auth.loginWithVKAuthKey(profile->auth_token); });
}

PromisePtr UserLoader::loadUserFromMYProfile(const std::shared_ptr<MYOwnProfile>& profile) {
    if (!profile)
        return Promise::Reject(MY.missing);
    AuthService& auth = model_.authService();
    return Started([&] { return auth.loginWithMYAuthKey(profile->auth_token); });
}

PromisePtr UserLoader::loadUserFromYandexProfile(const std::shared_ptr<YandexProfile>& profile,
                                                 const LocalUid& localUid) {
    if (!profile)
        return Promise::Reject(Yandex.missing);
    AuthService& auth = model_.authService();
    return Started([&] {
        // The signature is requested inside the started call, so an exception from it becomes a
        // rejection, and a repeated login asks for it again on each attempt.
        return auth.loginWithYandexSignature(profile->app_id, profile->getAuthSignature(),
                                             localUid);
    });
}

PromisePtr UserLoader::loadUserFromY8Profile(const std::shared_ptr<Y8Profile>& profile,
                                             const LocalUid& localUid) {
    if (!profile)
        return Promise::Reject(Y8.missing);
    AuthService& auth = model_.authService();
    return Started(
        [&] { return auth.loginWithY8Signature(profile->app_id, profile->auth_token, localUid); });
}

PromisePtr UserLoader::loadUserFromGamePushProfile(const std::shared_ptr<GamePushProfile>& profile,
                                                   const LocalUid& localUid) {
    if (!profile)
        return Promise::Reject(GamePush.missing);
    AuthService& auth = model_.authService();
    return Started([&] {
        // GamePush sends the user id next to the project id and signature, whereas the Yandex call
        // sends no user id.
        return auth.loginWithGamePushSignature(profile->projectID, profile->userID,
                                               profile->getAuthSignature(), localUid);
    });
}

PromisePtr UserLoader::loadUserFromGoogleProfile(const std::shared_ptr<GoogleProfile>& profile,
                                                 const LocalUid& localUid) {
    if (!profile)
        return Promise::Reject(Google.missing);
    AuthService& auth = model_.authService();
    // The application id travels with the token because both come from the same Google profile.
    return Started(
        [&] { return auth.loginWithGoogle(profile->app_id, profile->auth_token, localUid); });
}

// ---- the local record ----

void UserLoader::saveToSharedObject(const UserState& user) {
    ILocalAuthStorage* storage = model_.localAuth();
    if (!storage)
        return;
    // The account decides which keys are stored; this method only supplies the record and starts
    // the save.
    Record record;
    user.saveToSharedObject(record);
    // Not awaited; the storage logs its own failures.
    Started([&] { return storage->saveState(record); })->suppress();
}

// Logs the player out of the stored record by saving nulls over it. A key added to what UserState
// stores has to be added to the list here too, or its old value may survive.
void UserLoader::clearSharedObject() {
    ILocalAuthStorage* storage = model_.localAuth();
    if (!storage)
        return;
    // Every key of the record overwritten, in the host's own record and in the page's copy:
    // a record left with its key would log the player back in at the next start.
    const Record empty{{"uid", nullptr}, {"pkey", nullptr}, {"info", nullptr}, {"token", nullptr}};
    // The result is not awaited, so the record may not be cleared yet when this returns.
    Started([&] { return storage->saveState(empty); })->suppress();
}

}  // namespace match3
