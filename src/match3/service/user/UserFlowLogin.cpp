// The start-up load, the new device account, the explicit logins, the logout and the host
// rules of the account flows.
#include <exception>

#include "config/DeveloperData.h"
#include "error/Error.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/Save.h"
#include "match3/service/user/IGameModel.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserFlowPromises.h"
#include "match3/service/user/UserLoader.h"
#include "match3/service/user/UserState.h"

namespace match3 {

namespace {

using userflow::Guard;

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

bool NoServerSave() {
    const std::optional<kestrel::Value> flag =
        kestrel::DeveloperData::Instance().read(UserFlow::NoServerSaveFlag);
    return flag && !(flag->isBool() && !flag->asBool());
}

bool IsOneOf(const HostEmbed* embed, std::initializer_list<const HostEmbed*> embeds) {
    for (const HostEmbed* e : embeds)
        if (embed == e)
            return true;
    return false;
}

}  // namespace

UserFlow::StartupSave UserFlow::StartupSaveOf(const HostTarget* target, const HostEmbed* embed,
                                              bool noServerSave) {
    const double scale = noServerSave ? 0 : 1;
    if (target == &HostTarget::Web) {
        if (IsOneOf(embed, {&HostEmbed::External, &HostEmbed::GameDistribution, &HostEmbed::Poki,
                            &HostEmbed::CrazyGames, &HostEmbed::Yandex, &HostEmbed::GamePush}))
            return {StartupSave::Merge, ExternalAuthTimeout * scale};
        if (IsOneOf(embed, {&HostEmbed::Facebook, &HostEmbed::VK, &HostEmbed::MY, &HostEmbed::Y8,
                            &HostEmbed::OK}))
            return {StartupSave::Remote, 0};
        throw kestrel::Error("embed target not implemented");
    }
    if (target == &HostTarget::AndroidApp || target == &HostTarget::IOSApp ||
        target == &HostTarget::DesktopApp)
        return {StartupSave::Merge, StandaloneAuthTimeout * scale};
    throw kestrel::Error("invalid target");
}

UserFlow::StartupSave UserFlow::startupSave() const {
    const HostSession& host = HostSession::Instance();
    return StartupSaveOf(host.target, host.embedder, NoServerSave());
}

bool UserFlow::IsNewUserAllowed(const HostEmbed* embed) {
    return !IsOneOf(embed, {&HostEmbed::Facebook, &HostEmbed::VK, &HostEmbed::OK, &HostEmbed::MY});
}

bool UserFlow::isNewUserAllowed() const {
    return IsNewUserAllowed(HostSession::Instance().embedder);
}

std::optional<std::string> UserFlow::UserStoreIsolation(const HostTarget* target,
                                                        const HostEmbed* embed) {
    if (target != &HostTarget::Web)
        return std::nullopt;
    if (embed == &HostEmbed::MY)
        return "my";
    if (embed == &HostEmbed::OK)
        return "ok";
    if (embed == &HostEmbed::VK)
        return "vk";
    if (embed == &HostEmbed::Facebook)
        return "fb";
    return std::nullopt;
}

std::optional<std::string> UserFlow::getUserStoreIsolation() const {
    const HostSession& host = HostSession::Instance();
    return UserStoreIsolation(host.target, host.embedder);
}

PromisePtr UserFlow::loadUserState() {
    std::weak_ptr<UserFlow*> self = self_;
    return Guard([&] { return model_.userLoader().loadCurrentUser(); })
        ->then([self](const Value& value) {
            if (value.isNullish())
                return Value(nullptr);
            const std::shared_ptr<UserState> user = AccountOf(value);
            UserFlow& flow = Alive(self);
            // Asked now so that it is there when the game needs it; nothing waits for it.
            user->save().loadPatch()->suppress();
            PromisePtr loaded = Guard([&] {
                const StartupSave rule = flow.startupSave();
                if (rule.kind == StartupSave::Merge)
                    return flow.mergeSaves(user, rule.wait);
                return flow.loadRemoteSave(user)->then([self, user](const Value& snapshot) {
                    const auto remote = PlayerStateSnapshot::From(snapshot);
                    remote->parentHash = remote->hash;
                    return Value(Alive(self).continueWithRemoteSave(user, remote));
                });
            });
            // An account without its save is nobody's: its services must not keep running.
            return Value(loaded->except([user](const Value& reason) {
                user->dispose();
                return Value(Promise::Reject(reason));
            }));
        });
}

PromisePtr UserFlow::createUserState() {
    std::weak_ptr<UserFlow*> self = self_;
    return Promise::Async([self]() -> Value {
        UserFlow& flow = Alive(self);
        const std::shared_ptr<UserState> user = UserState::CreateNewUser(flow.model_);
        PromisePtr loaded = flow.loadLocalSave(user)->then([self, user](const Value& snapshot) {
            return Value(
                Alive(self).continueWithLocalSave(user, PlayerStateSnapshot::From(snapshot)));
        });
        return Value(loaded->except([user](const Value& reason) {
            user->dispose();
            return Value(Promise::Reject(reason));
        }));
    });
}

PromisePtr UserFlow::withRemoteSave(const PromisePtr& login, const char* none) {
    std::weak_ptr<UserFlow*> self = self_;
    return login->then([self, none](const Value& value) {
        if (value.isNullish()) {
            if (none)
                throw kestrel::Error(none);
            return Value(nullptr);
        }
        const std::shared_ptr<UserState> user = AccountOf(value);
        PromisePtr loaded =
            Alive(self).loadRemoteSave(user)->then([self, user](const Value& snapshot) {
                const auto remote = PlayerStateSnapshot::From(snapshot);
                remote->parentHash = remote->hash;
                return Value(Alive(self).continueWithRemoteSave(user, remote));
            });
        // Nobody else holds the new account: it must not keep its services running.
        return Value(loaded->except([user](const Value& reason) {
            user->dispose();
            return Value(Promise::Reject(reason));
        }));
    });
}

PromisePtr UserFlow::loginTempkey(const std::string& key) {
    return withRemoteSave(Guard([&] { return model_.userLoader().loginWithTempkey(key); }),
                          nullptr);
}

PromisePtr UserFlow::loginWithPKey(const std::string& uid, const std::string& pkey) {
    return withRemoteSave(Guard([&] { return model_.userLoader().loginWithPKey(uid, pkey); }),
                          "the key login gave no account");
}

PromisePtr UserFlow::loginWithToken(const std::string& token) {
    return withRemoteSave(Guard([&] { return model_.userLoader().loginWithToken(token); }),
                          "the token login gave no account");
}

PromisePtr UserFlow::loginFB(bool prompt) {
    return withRemoteSave(Guard([&] { return model_.userLoader().loginFBUser(prompt); }),
                          "the facebook login gave no account");
}

PromisePtr UserFlow::loginFBWithProfile(const std::shared_ptr<FacebookOwnProfile>& profile) {
    return withRemoteSave(
        Guard([&] { return model_.userLoader().loginFBUserWithProfile(profile); }),
        "the facebook login gave no account");
}

PromisePtr UserFlow::loginVK(bool prompt) {
    return withRemoteSave(Guard([&] { return model_.userLoader().loginVKUser(prompt); }),
                          "the vk login gave no account");
}

PromisePtr UserFlow::loginOK(bool prompt) {
    return withRemoteSave(Guard([&] { return model_.userLoader().loginOKUser(prompt); }),
                          "the ok login gave no account");
}

PromisePtr UserFlow::loginYandex(bool prompt) {
    return withRemoteSave(
        Guard([&] { return model_.userLoader().loginYandexUser(std::nullopt, prompt); }),
        "the yandex login gave no account");
}

PromisePtr UserFlow::loginGamePush(bool prompt) {
    return withRemoteSave(
        Guard([&] { return model_.userLoader().loginGamePushUser(std::nullopt, prompt); }),
        "the gamepush login gave no account");
}

PromisePtr UserFlow::loginY8(bool prompt) {
    return withRemoteSave(
        Guard([&] { return model_.userLoader().loginY8User(std::nullopt, prompt); }),
        "the y8 login gave no account");
}

PromisePtr UserFlow::loginGoogle(bool prompt) {
    return withRemoteSave(
        Guard([&] { return model_.userLoader().loginGoogleUser(std::nullopt, prompt); }),
        "the google login gave no account");
}

PromisePtr UserFlow::loginY8WithProfile(const std::shared_ptr<Y8Profile>& profile) {
    return withRemoteSave(
        Guard([&] { return model_.userLoader().loginY8UserWithProfile(profile, std::nullopt); }),
        "the y8 login gave no account");
}

PromisePtr UserFlow::loginGoogleWithProfile(const std::shared_ptr<GoogleProfile>& profile) {
    return withRemoteSave(
        Guard(
            [&] { return model_.userLoader().loginGoogleUserWithProfile(profile, std::nullopt); }),
        "the google login gave no account");
}

void UserFlow::logoutUser() {
    if (model_.currentUser()) {
        if (!makeCurrent_)
            throw kestrel::Error("the account flows cannot clear the current account here");
        makeCurrent_(nullptr);
    }
    model_.userLoader().clearSharedObject();
    if (FacebookManager* facebook = FacebookManager::Instance())
        facebook->logout();
}

}  // namespace match3
