// The linking flows and the account merges of the account flows.
#include <exception>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/facebook/FBConnectResponse.h"
#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/gamepush/GamePushConnection.h"
#include "match3/service/google/GoogleConnectResponse.h"
#include "match3/service/google/GoogleManager.h"
#include "match3/service/google/GoogleProfile.h"
#include "match3/service/ok/OKConnectResponse.h"
#include "match3/service/ok/OKManager.h"
#include "match3/service/save/MergeType.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/Save.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/social/SocialProfile.h"
#include "match3/service/user/IGameModel.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserFlowPromises.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserLoader.h"
#include "match3/service/user/UserProviderFacebook.h"
#include "match3/service/user/UserState.h"
#include "match3/service/vk/VKConnectResponse.h"
#include "match3/service/vk/VKManager.h"
#include "match3/service/y8/Y8Connection.h"
#include "match3/service/y8/Y8Profile.h"
#include "match3/service/yandex/YandexConnection.h"

namespace match3 {

namespace {

using userflow::Guard;
using userflow::Refuse;

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

constexpr const char* AuthSender = "auth";
constexpr const char* FBConnectSender = "fbconnect";
constexpr const char* FBMergeSender = "fbmerge";
constexpr const char* UnexpectedAnswer = "unexpected answer";

std::string TextField(const Record& answer, const char* key) {
    const Value* value = answer.find(key);
    return value && value->isString() ? value->asString() : std::string();
}

std::optional<std::string> OptionalText(const Record& answer, const char* key) {
    const Value* value = answer.find(key);
    if (value && value->isString())
        return value->asString();
    return std::nullopt;
}

// The identity's profile object of the network's type; a value of another kind is the
// host's fault and named.
template <class Profile>
std::shared_ptr<Profile> ProfileOf(const Value& value) {
    auto profile = value.objectAs<Profile>();
    if (!profile)
        throw kestrel::Error(std::string("expected a ") + Profile::ClassName + ", got " +
                             value.typeName());
    return profile;
}

const SocialProfile* SocialOf(const Value& value) {
    return dynamic_cast<const SocialProfile*>(value.objectAs<kestrel::Object>().get());
}

bool KnownCode(const std::string& code) {
    return code == "ok" || code == "not_modified" || code == "already_linked" ||
           code == "account_in_use";
}

bool Linked(const std::string& code) {
    return code == "ok" || code == "not_modified";
}

// A linked network's identity: asks the player with `prompt`, else only queries.
template <class Manager>
std::function<PromisePtr(bool)> ManagerIdentity(Manager* (*instance)()) {
    return [instance](bool prompt) {
        Manager* manager = instance();
        if (!manager)
            return Refuse("the network's manager is gone");
        return prompt ? manager->login() : manager->queryProfile();
    };
}

}  // namespace

UserFlow::LinkNetwork UserFlow::YandexLink() {
    LinkNetwork n;
    n.unavailable = "yandex not available";
    n.noProfile = "no yandex auth";
    n.limit = 30;
    n.trace = "connectYandex response is $(code)";
    n.available = [] { return YandexConnection::Instance().isAvailable(); };
    n.identity = [](bool prompt) {
        YandexConnection& yandex = YandexConnection::Instance();
        return prompt ? yandex.login() : yandex.queryProfile();
    };
    n.call = [](AuthService& service, Authorization& auth, const Value& value) {
        const auto profile = ProfileOf<YandexProfile>(value);
        return service.connectYandex(auth, profile->app_id, profile->getAuthSignature());
    };
    n.response = [](const std::string& code, const Record& answer, const Value&) {
        return Value(
            std::make_shared<YandexConnectResponse>(code, TextField(answer, "auth_token")));
    };
    return n;
}

UserFlow::LinkNetwork UserFlow::GamePushLink() {
    LinkNetwork n;
    n.unavailable = "gamepush not available";
    n.noProfile = "no gamepush auth";
    n.limit = 30;
    n.trace = "connectGamePush response is $(code)";
    n.available = [] { return GamePushAppInfo::Instance() != nullptr; };
    n.identity = [](bool prompt) {
        GamePushConnection& gamepush = GamePushConnection::Instance();
        return prompt ? gamepush.login() : gamepush.queryProfile();
    };
    n.call = [](AuthService& service, Authorization& auth, const Value& value) {
        const auto profile = ProfileOf<GamePushProfile>(value);
        return service.connectGamePush(auth, profile->projectID, profile->userID,
                                       profile->getAuthSignature());
    };
    n.response = [](const std::string& code, const Record& answer, const Value&) {
        return Value(std::make_shared<GamePushConnectResponse>(
            code, TextField(answer, "auth_token"), TextField(answer, "project_id")));
    };
    return n;
}

UserFlow::LinkNetwork UserFlow::Y8Link() {
    LinkNetwork n;
    n.unavailable = "y8 not available";
    n.noProfile = "no y8 auth";
    n.limit = 30;
    n.trace = "connectY8 response is $(code)";
    n.available = [] { return Y8Manager::Instance() && Y8Manager::Instance()->isAvailable(); };
    // Y8 has no silent query for linking: its login is always used.
    n.identity = [](bool) {
        Y8Manager* y8 = Y8Manager::Instance();
        return y8 ? y8->login() : Refuse("y8 not available");
    };
    n.call = [](AuthService& service, Authorization& auth, const Value& value) {
        const auto profile = ProfileOf<Y8Profile>(value);
        return service.connectY8(auth, profile->app_id, profile->auth_token);
    };
    n.response = [](const std::string& code, const Record& answer, const Value&) {
        return Value(std::make_shared<Y8ConnectResponse>(code, TextField(answer, "auth_token")));
    };
    return n;
}

UserFlow::LinkNetwork UserFlow::GoogleLink() {
    LinkNetwork n;
    n.unavailable = "google not available";
    n.noProfile = "no google auth";
    n.limit = 30;
    n.trace = "connectGoogle response is $(code)";
    n.available = [] { return GoogleManager::Instance().isAvailable(); };
    n.identity = [](bool) { return GoogleManager::Instance().loginViaProxyPopup(); };
    n.call = [](AuthService& service, Authorization& auth, const Value& value) {
        const auto profile = ProfileOf<GoogleProfile>(value);
        return service.connectGoogle(auth, profile->app_id, profile->auth_token);
    };
    n.response = [](const std::string& code, const Record& answer, const Value&) {
        return Value(
            std::make_shared<GoogleConnectResponse>(code, OptionalText(answer, "auth_token")));
    };
    return n;
}

UserFlow::LinkNetwork UserFlow::OKLink() {
    LinkNetwork n;
    n.unavailable = "ok not available";
    n.noProfile = "no ok auth";
    n.limit = 10;
    n.trace = "ConnectOK response is $(code)";
    n.startSender = "ok";
    n.startLine = "connectOK";
    n.available = [] { return OKManager::Instance() && OKManager::Instance()->isAvailable(); };
    n.identity = ManagerIdentity<OKManager>(&OKManager::Instance);
    n.call = [](AuthService& service, Authorization& auth, const Value& value) {
        return service.connectOK(auth, ProfileOf<OKOwnProfile>(value)->auth_token);
    };
    n.response = [](const std::string& code, const Record& answer, const Value&) {
        return Value(std::make_shared<OKConnectResponse>(code, TextField(answer, "ok_app"),
                                                         TextField(answer, "auth_token")));
    };
    return n;
}

UserFlow::LinkNetwork UserFlow::VKLink() {
    LinkNetwork n;
    n.unavailable = "vk not available";
    n.noProfile = "no vk auth";
    n.limit = 10;
    n.trace = "ConnectVK response is $(code)";
    n.startSender = "vk";
    n.startLine = "connectVK";
    n.available = [] { return VKManager::Instance() && VKManager::Instance()->isAvailable(); };
    n.identity = ManagerIdentity<VKManager>(&VKManager::Instance);
    n.call = [](AuthService& service, Authorization& auth, const Value& value) {
        return service.connectVK(auth, ProfileOf<VKOwnProfile>(value)->auth_token);
    };
    n.response = [](const std::string& code, const Record& answer, const Value&) {
        return Value(std::make_shared<VKConnectResponse>(code, TextField(answer, "vk_app"),
                                                         TextField(answer, "auth_token")));
    };
    return n;
}

UserFlow::LinkNetwork UserFlow::FacebookLink() {
    LinkNetwork n;
    n.unavailable = "facebook not available";
    n.noProfile = "no facebook auth";
    n.limit = 10;
    n.trace = "ConnectFB response is $(code)";
    n.available = [] {
        return FacebookManager::Instance() && FacebookManager::Instance()->isAvailable();
    };
    n.identity = ManagerIdentity<FacebookManager>(&FacebookManager::Instance);
    n.beforeCall = [](const Value& value) {
        const auto profile = ProfileOf<FacebookOwnProfile>(value);
        Log.info(
            FBConnectSender, "user_friends permission: $(status)",
            Record{{"status", profile->permissions.get(FacebookPermissions::USER_FRIENDS).id}});
    };
    n.call = [](AuthService& service, Authorization& auth, const Value& value) {
        return service.connectFB(auth, ProfileOf<FacebookOwnProfile>(value)->access_token);
    };
    n.response = [](const std::string& code, const Record& answer, const Value&) {
        return Value(std::make_shared<FBConnectResponse>(code, TextField(answer, "fb_app"),
                                                         OptionalText(answer, "auth_token")));
    };
    return n;
}

PromisePtr UserFlow::connectYandex(bool prompt) {
    return link(YandexLink(), prompt);
}
PromisePtr UserFlow::connectGamePush(bool prompt) {
    return link(GamePushLink(), prompt);
}
PromisePtr UserFlow::connectY8() {
    return link(Y8Link(), true);
}
PromisePtr UserFlow::connectGoogle() {
    return link(GoogleLink(), true);
}
PromisePtr UserFlow::connectOK(bool interactive) {
    return link(OKLink(), interactive);
}
PromisePtr UserFlow::connectVK(bool interactive) {
    return link(VKLink(), interactive);
}
PromisePtr UserFlow::connectFB(bool interactive) {
    return link(FacebookLink(), interactive);
}

PromisePtr UserFlow::link(const LinkNetwork& network, bool prompt) {
    const char* sender = network.startSender;
    if (sender)
        Log.info(sender, network.startLine);
    UserState* current = model_.currentUser();
    if (!current) {
        if (sender)
            Log.info(sender, "No user!");
        return Refuse("no active user");
    }
    // The account read now gets the result, even if another becomes current meanwhile.
    std::shared_ptr<UserState> user = current->shared_from_this();
    if (!network.available || !network.available()) {
        if (sender)
            Log.info(sender, "Not avail!");
        return Refuse(network.unavailable);
    }
    auto net = std::make_shared<LinkNetwork>(network);
    std::weak_ptr<UserFlow*> self = self_;
    return Guard([&] { return net->identity(prompt); })
        ->then([self, net, user](const Value& profile) {
            if (profile.isNullish())
                return Value(Refuse(net->noProfile));
            if (net->beforeCall)
                net->beforeCall(profile);
            UserFlow& flow = Alive(self);
            PromisePtr call =
                Guard([&] { return net->call(flow.model_.authService(), user->auth(), profile); });
            return Value(
                Promise::WithTimeout(call, net->limit)
                    ->then([self, net, user, profile](const Value& value) {
                        const std::shared_ptr<Record> answer =
                            value.isRecord() ? value.asRecord() : nullptr;
                        const std::string code =
                            answer ? TextField(*answer, "code") : std::string();
                        Log.trace(AuthSender, net->trace, Record{{"code", code}});
                        if (!answer || !KnownCode(code))
                            throw kestrel::Error(UnexpectedAnswer);
                        if (Linked(code)) {
                            const Value* info = answer->find("user");
                            user->updateInfo(UserInfo::Parse(info ? *info : Value(nullptr)));
                            user->defaultProfile = Alive(self).model_.profileOf(SocialOf(profile));
                        }
                        return net->response(code, *answer, profile);
                    }));
        });
}

bool UserFlow::HasConnectFB(bool facebookAvailable, const HostEmbed* embed) {
    if (!facebookAvailable)
        return false;
    return !(embed && (embed == &HostEmbed::Facebook || embed == &HostEmbed::Yandex ||
                       embed == &HostEmbed::GamePush));
}

bool UserFlow::hasConnectFB() const {
    const FacebookManager* facebook = FacebookManager::Instance();
    return HasConnectFB(facebook && facebook->isAvailable(), HostSession::Instance().embedder);
}

PromisePtr UserFlow::validateFB() {
    UserState* current = model_.currentUser();
    if (!current)
        return Refuse("no active user");
    if (!hasConnectFB())
        return Promise::Resolve(Value(false));
    const FacebookAppInfo* app = FacebookAppInfo::Instance();
    const UserProviderFacebook* provider =
        app ? current->info.getFacebookProvider(app->get_appid()) : nullptr;
    if (!provider)
        return Promise::Resolve(Value(false));
    std::shared_ptr<UserState> user = current->shared_from_this();
    const std::string linkedUid = provider->uid;
    std::weak_ptr<UserFlow*> self = self_;
    return Promise::Async([self, user, linkedUid]() -> Value {
        FacebookManager* facebook = FacebookManager::Instance();
        if (!facebook)
            throw kestrel::Error("facebook not available");
        return Value(facebook->queryProfile()->then([self, user, linkedUid](const Value& value) {
            if (value.isNullish())
                throw kestrel::Error("no facebook auth");
            const auto profile = ProfileOf<FacebookOwnProfile>(value);
            if (profile->uid == linkedUid)
                user->defaultProfile = Alive(self).model_.profileOf(profile.get());
            return Value(true);
        }));
    });
}

namespace {

// What mergeFB carries from step to step.
struct FBMerge {
    std::shared_ptr<FacebookOwnProfile> profile;
    std::string thisApp;
    std::string targetApp;
    std::shared_ptr<UserState> current;
    std::shared_ptr<PlayerStateSnapshot> local;
    std::optional<std::string> localHash;
    std::shared_ptr<UserState> other;
    std::shared_ptr<PlayerStateSnapshot> remote;
    bool remoteWon = false;
};

}  // namespace

PromisePtr UserFlow::mergeFB(const std::string& targetApp) {
    // Checked first, so that a remote win cannot stop half-way.
    if (!makeCurrent_)
        return Refuse("the account flows cannot switch the current account here");
    FacebookManager* facebook = FacebookManager::Instance();
    if (!facebook)
        return Refuse("no fb profile");
    auto state = std::make_shared<FBMerge>();
    state->targetApp = targetApp;
    const FacebookAppInfo* app = FacebookAppInfo::Instance();
    state->thisApp = app ? app->get_appid() : std::string();
    std::weak_ptr<UserFlow*> self = self_;
    return facebook->queryProfile()
        ->then([self, state](const Value& value) {
            if (value.isNullish())
                throw kestrel::Error("no fb profile");
            state->profile = ProfileOf<FacebookOwnProfile>(value);
            Log.trace(FBMergeSender,
                      "Will merge Facebook for uid=$(uid) and app=$(app) against conflicting "
                      "record with $(target_app)...",
                      Record{{"uid", state->profile->uid},
                             {"app", state->thisApp},
                             {"target_app", state->targetApp}});
            UserFlow& flow = Alive(self);
            UserState* current = flow.model_.currentUser();
            if (!current)
                throw kestrel::Error("no active user");
            state->current = current->shared_from_this();
            state->local = state->current->save().makeSnapshot();
            state->localHash = state->local->hash;
            return Value(flow.model_.userLoader().loginFBUserWithAnotherApp(state->profile,
                                                                            state->targetApp));
        })
        ->then([self, state](const Value& value) {
            if (value.isNullish())
                throw kestrel::Error("no facebook account in the application " + state->targetApp);
            state->other = AccountOf(value);
            Log.trace(FBMergeSender, "Facebook user loaded");
            return Value(Alive(self).loadRemoteSave(state->other));
        })
        ->then([self, state](const Value& value) {
            state->remote = PlayerStateSnapshot::From(value);
            Log.trace(FBMergeSender, "Facebook user save state loaded");
            return Value(
                Alive(self).mergeSnapshots(MergeType::AccountMerge, state->local, state->remote));
        })
        ->then([self, state](const Value& value) {
            const auto winner = PlayerStateSnapshot::From(value);
            state->remoteWon = winner.get() == state->remote.get();
            Log.trace(FBMergeSender, state->remoteWon ? "Snapshots merged in favor of remote"
                                                      : "Snapshots merged in favor of local");
            UserFlow& flow = Alive(self);
            if (state->remoteWon) {
                state->other->save().resetFromSnapshot(winner.get());
                flow.makeCurrent_(state->other);
            } else if (winner->data && winner->hash != state->localHash) {
                // The merge changed the current account's player data: they are its new save.
                state->current->save().writeLocalPlayerState(
                    SaveSerializer::ParseData(*winner->data));
            }
            UserState* current = flow.model_.currentUser();
            if (!current)
                throw kestrel::Error("no active user");
            const std::shared_ptr<UserState> now = current->shared_from_this();
            const std::string target = state->remoteWon ? state->thisApp : state->targetApp;
            return Value(flow.model_.authService()
                             .overwriteFB(now->auth(), state->profile->access_token, target)
                             ->then([now](const Value& answer) {
                                 const std::shared_ptr<Record> record =
                                     answer.isRecord() ? answer.asRecord() : nullptr;
                                 const bool done = record && TextField(*record, "code") == "ok";
                                 Log.trace(FBMergeSender, done ? "Facebook app overwrite done"
                                                               : "Facebook app overwrite failed");
                                 if (!record)
                                     throw kestrel::Error(UnexpectedAnswer);
                                 const Value* info = record->find("user");
                                 now->updateInfo(UserInfo::Parse(info ? *info : Value(nullptr)));
                                 return Value(true);
                             }));
        })
        ->then([state](const Value&) {
            if (!state->remoteWon)
                state->other->dispose();
            return Value(state->remoteWon);
        })
        ->except([state](const Value& reason) {
            // The other account was only loaded for the merge unless it became current.
            if (state->other && !state->remoteWon)
                state->other->dispose();
            return Value(Promise::Reject(reason));
        });
}

PromisePtr UserFlow::mergeInto(const PromisePtr& login,
                               const std::shared_ptr<PlayerStateSnapshot>& local,
                               const char* none) {
    if (!local)
        return Refuse("an account merge needs the local snapshot");
    std::weak_ptr<UserFlow*> self = self_;
    return login->then([self, local, none](const Value& value) {
        if (value.isNullish())
            throw kestrel::Error(none);
        const std::shared_ptr<UserState> user = AccountOf(value);
        PromisePtr merged =
            Alive(self).loadRemoteSave(user)->then([self, user, local](const Value& snapshot) {
                const auto remote = PlayerStateSnapshot::From(snapshot);
                remote->parentHash = remote->hash;
                return Value(
                    Alive(self).continueWithMerge(user, MergeType::AccountMerge, local, remote));
            });
        // Nobody else holds the new account: it must not keep its services running.
        return Value(merged->except([user](const Value& reason) {
            user->dispose();
            return Value(Promise::Reject(reason));
        }));
    });
}

PromisePtr UserFlow::mergeYandex(const std::shared_ptr<PlayerStateSnapshot>& local) {
    return mergeInto(
        Guard([&] { return model_.userLoader().loginYandexUser(std::nullopt, false); }), local,
        "the yandex login gave no account");
}

PromisePtr UserFlow::mergeGamePush(const std::shared_ptr<PlayerStateSnapshot>& local) {
    return mergeInto(
        Guard([&] { return model_.userLoader().loginGamePushUser(std::nullopt, false); }), local,
        "the gamepush login gave no account");
}

}  // namespace match3
