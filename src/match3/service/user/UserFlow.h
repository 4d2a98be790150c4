#pragma once
// The account flows: what turns a found or logged-in account into a ready one. The save
// choice decides which save an account starts with (the one on this device, its cloud save,
// or a merge of both) and merges two snapshots for the logins and the account switches. The
// logins (UserFlowLogin.cpp) yield an account with its save that the caller makes current;
// the host rules say whether a new device account is allowed and under which isolation the
// account and the save are stored. The linking flows (UserFlowConnect.cpp) attach a further
// network identity to the current account and report the server's verdict; the account
// merges switch to another account and carry the current save over.
//
// Every operation answers with a promise and keeps no state between calls; the snapshots it
// changes are the caller's objects, and the account whose save it resets is not made current
// here; only the logout and a Facebook merge change the current account, through the hook the
// game model gives (setMakeCurrent). Traces of the save loading use the sender "load-save", those
// of the choice "user". A failed read or merge leaves the account's save as it was.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/Value.h"
#include "promise/Promise.h"

namespace kestrel::platform {
class IRandomSource;
}

namespace match3 {

class AuthService;
class FacebookOwnProfile;
class GoogleProfile;
class Y8Profile;
class Authorization;
struct FetchResult;
struct HostEmbed;
struct HostTarget;
class IGameModel;
class MergeType;
class PlayerStateSnapshot;
class UserState;

class UserFlow {
public:
    static constexpr const char* LoadSaveSender = "load-save";
    static constexpr const char* UserSender = "user";
    // The cloud read of a freshly logged-in account: attempts, and the pause between two of
    // them (seconds): the fixed part plus up to the random part, drawn uniformly.
    static constexpr int RemoteSaveAttempts = 4;
    static constexpr double RemoteSavePause = 1;
    static constexpr double RemoteSavePauseRandom = 3;
    // The wait for the cloud read of the start-up merge (seconds): on web portals and in the
    // applications; none with the developer flag "no-server-save".
    static constexpr double ExternalAuthTimeout = 20;
    static constexpr double StandaloneAuthTimeout = 10;
    static constexpr const char* NoServerSaveFlag = "no-server-save";

    // How a linking flow reaches one network: its texts, the limit of its server call, its
    // identity and its server call. The connect flows use the networks' own descriptions
    // (the builders below); `link` runs any of them.
    struct LinkNetwork {
        const char* unavailable = "";
        const char* noProfile = "";
        // Seconds the server call may take.
        double limit = 0;
        // The trace of the answer (sender "auth"), with $(code).
        const char* trace = "";
        // OK and VK log the start, "No user!" and "Not avail!" at info under this sender.
        const char* startSender = nullptr;
        const char* startLine = nullptr;
        std::function<bool()> available;
        // The host identity (a profile object in the value, or null); `prompt` lets the
        // network ask the player.
        std::function<kestrel::PromisePtr(bool prompt)> identity;
        // Between the identity and the server call (Facebook logs a permission there).
        std::function<void(const kestrel::Value& profile)> beforeCall;
        // The server call with the account's authorisation and the identity.
        std::function<kestrel::PromisePtr(AuthService& service, Authorization& auth,
                                          const kestrel::Value& profile)>
            call;
        // The response handed to the scripts, from the code and the server's answer.
        std::function<kestrel::Value(const std::string& code, const kestrel::Record& answer,
                                     const kestrel::Value& profile)>
            response;
    };
    static LinkNetwork YandexLink();
    static LinkNetwork GamePushLink();
    static LinkNetwork Y8Link();
    static LinkNetwork GoogleLink();
    static LinkNetwork OKLink();
    static LinkNetwork VKLink();
    static LinkNetwork FacebookLink();

    // Makes an account current (null: none). The game model gives its setUser; without it a
    // flow that has to switch the current account fails, naming what is missing.
    using MakeCurrent = std::function<void(std::shared_ptr<UserState>)>;
    void setMakeCurrent(MakeCurrent makeCurrent) { makeCurrent_ = std::move(makeCurrent); }

    // An account travelling inside a promise result.
    class Account final : public kestrel::Object {
    public:
        explicit Account(std::shared_ptr<UserState> user) : user(std::move(user)) {}
        std::string className() const override { return "UserFlowAccount"; }
        std::shared_ptr<UserState> user;
    };
    static kestrel::Value AccountValue(std::shared_ptr<UserState> user);
    // The account a promise resolved with; raises kestrel::Error when the value holds none.
    static std::shared_ptr<UserState> AccountOf(const kestrel::Value& value);

    // random: where the pauses between cloud reads draw their random part.
    UserFlow(IGameModel& model, kestrel::platform::IRandomSource& random);
    UserFlow(const UserFlow&) = delete;
    UserFlow& operator=(const UserFlow&) = delete;

    // Promise of the account's local save as a PlayerStateSnapshot (a new object): an empty
    // snapshot without an account, without a local save storage, without a stored save, or
    // when the stored save belongs to another account (which is left alone). A stored save
    // without uid is taken over by the account. Fails only as the storage's read fails.
    kestrel::PromisePtr loadLocalSave(const std::shared_ptr<UserState>& user);
    // Promise of the account's cloud save as a snapshot owned by the account (no data and no
    // hash when the cloud holds none). Reads without device id and hash, so that the server
    // has nothing to compare against; a failed read is a warning and is tried again after a
    // pause, RemoteSaveAttempts reads in all, then the last read's reason fails the promise.
    kestrel::PromisePtr loadRemoteSave(const std::shared_ptr<UserState>& user);
    // Promise of the winner of the two snapshots, one of the two objects itself: its parent
    // hash becomes the remote hash, and when the save merge merged the player data, they and
    // their hash replace its own. The hash chain decides first; an unchanged local save
    // yields to the cloud only when both belong to the same account, so an account switch
    // always lets the save merge see the local data. A failed save merge fails the promise
    // and changes neither snapshot.
    kestrel::PromisePtr mergeSnapshots(const MergeType& type,
                                       const std::shared_ptr<PlayerStateSnapshot>& local,
                                       const std::shared_ptr<PlayerStateSnapshot>& remote);
    // Promise of the snapshot to continue with after a cloud read: the local snapshot (its
    // parent hash the cloud hash for "empty" and "same_device"), or for "ok" the winner of
    // mergeSnapshots against the cloud save. Another status fails with "invalid fetch result "
    // and the status.
    kestrel::PromisePtr mergeSnapshotToFetchResult(
        const MergeType& type, const std::shared_ptr<PlayerStateSnapshot>& local,
        const FetchResult& result);
    // The start-up merge: the local save, one cloud read with this device's id and the local
    // parent hash raced against `wait` seconds, then the local save, or its merge with the
    // cloud save, loaded into the account. Promise of the account. A failed read, or the wait
    // running out ("timeout"; always with a wait of 0), fails with that reason; a late answer
    // is ignored. Nothing is reset on failure.
    kestrel::PromisePtr mergeSaves(const std::shared_ptr<UserState>& user, double wait);

    // The last steps of the flows: the account's save reset from the snapshot (from the
    // winner of mergeSnapshots for continueWithMerge), then a promise of the account.
    kestrel::PromisePtr continueWithLocalSave(const std::shared_ptr<UserState>& user,
                                              const std::shared_ptr<PlayerStateSnapshot>& snapshot);
    kestrel::PromisePtr continueWithRemoteSave(
        const std::shared_ptr<UserState>& user,
        const std::shared_ptr<PlayerStateSnapshot>& snapshot);
    kestrel::PromisePtr continueWithMerge(const std::shared_ptr<UserState>& user,
                                          const MergeType& type,
                                          const std::shared_ptr<PlayerStateSnapshot>& local,
                                          const std::shared_ptr<PlayerStateSnapshot>& remote);

    // The start-up account of this host with its save, or null when the host yields none.
    // Which save, by target and embed: the start-up merge on the open portals and in the
    // applications, the cloud save alone on the portals whose identity is the account.
    // Fails with "embed target not implemented" or "invalid target" elsewhere.
    kestrel::PromisePtr loadUserState();
    // A new device account with the local save (a stored save without uid is taken over).
    kestrel::PromisePtr createUserState();
    // The explicit logins: the account of the login with its cloud save (up to
    // RemoteSaveAttempts reads). A one-time key the server does not accept gives null; a
    // Yandex Games, GamePush or Y8 login without an account fails.
    kestrel::PromisePtr loginTempkey(const std::string& key);
    kestrel::PromisePtr loginWithPKey(const std::string& uid, const std::string& pkey);
    kestrel::PromisePtr loginWithToken(const std::string& token);
    kestrel::PromisePtr loginFB(bool prompt);
    kestrel::PromisePtr loginFBWithProfile(const std::shared_ptr<FacebookOwnProfile>& profile);
    kestrel::PromisePtr loginVK(bool prompt);
    kestrel::PromisePtr loginOK(bool prompt);
    kestrel::PromisePtr loginYandex(bool prompt);
    kestrel::PromisePtr loginGamePush(bool prompt);
    kestrel::PromisePtr loginY8(bool prompt);
    kestrel::PromisePtr loginGoogle(bool prompt);
    kestrel::PromisePtr loginY8WithProfile(const std::shared_ptr<Y8Profile>& profile);
    kestrel::PromisePtr loginGoogleWithProfile(const std::shared_ptr<GoogleProfile>& profile);
    // Clears the current account, forgets the stored account and ends the Facebook login
    // (the last two also without a current account).
    void logoutUser();

    // The host rules. A new device account is refused on the portals whose identity is the
    // account ("facebook", "vk", "ok", "my"); the account and the save are always stored on
    // the device; the isolation token keeps the players of those four portals apart in one
    // browser ("fb", "vk", "ok", "my"), none elsewhere and in the applications.
    bool isNewUserAllowed() const;
    bool shouldStoreUserLocally() const { return true; }
    std::optional<std::string> getUserStoreIsolation() const;
    static bool IsNewUserAllowed(const HostEmbed* embed);
    // Where the start-up load takes the save from on a host: the start-up merge raced against
    // `wait` seconds, or the cloud save alone. Raises "embed target not implemented" or
    // "invalid target" on hosts outside the rules.
    struct StartupSave {
        enum Kind { Merge, Remote } kind;
        double wait;
    };
    static StartupSave StartupSaveOf(const HostTarget* target, const HostEmbed* embed,
                                     bool noServerSave);
    StartupSave startupSave() const;
    static std::optional<std::string> UserStoreIsolation(const HostTarget* target,
                                                         const HostEmbed* embed);

    // The linking flows: promise of the network's connect response. They fail with "no
    // active user", the network's texts for an unavailable service and a missing identity,
    // "timeout" when the server call outlasts the network's limit, "unexpected answer" for
    // an answer outside "ok", "not_modified", "already_linked" and "account_in_use". Only
    // "ok" and "not_modified" change the account: its linked providers and default profile.
    kestrel::PromisePtr connectYandex(bool prompt);
    kestrel::PromisePtr connectGamePush(bool prompt);
    kestrel::PromisePtr connectY8();
    kestrel::PromisePtr connectGoogle();
    kestrel::PromisePtr connectOK(bool interactive);
    kestrel::PromisePtr connectVK(bool interactive);
    kestrel::PromisePtr connectFB(bool interactive);
    kestrel::PromisePtr link(const LinkNetwork& network, bool prompt);
    // Facebook linking is offered: the connection exists and the embed is none of
    // "facebook", "yandex" and "gamepush".
    bool hasConnectFB() const;
    static bool HasConnectFB(bool facebookAvailable, const HostEmbed* embed);
    // Promise of whether the current account's Facebook identity of this application was
    // checked; the default profile is rebuilt when the Facebook profile is that identity.
    kestrel::PromisePtr validateFB();
    // Settles a conflict with the record of the Facebook application `targetApp`: promise of
    // true when the game switched to that record's account, false when it stayed.
    kestrel::PromisePtr mergeFB(const std::string& targetApp);
    // Promise of the Yandex Games or GamePush account with the merge of `local` and its
    // cloud save; the caller makes it current.
    kestrel::PromisePtr mergeYandex(const std::shared_ptr<PlayerStateSnapshot>& local);
    kestrel::PromisePtr mergeGamePush(const std::shared_ptr<PlayerStateSnapshot>& local);

private:
    // A login's account with its cloud save; no account gives null, or fails with `none`
    // when one is given. An account whose save did not load is disposed.
    kestrel::PromisePtr withRemoteSave(const kestrel::PromisePtr& login, const char* none);
    // The host account of an account merge with the merge of `local` into its cloud save;
    // no account fails with `none`.
    kestrel::PromisePtr mergeInto(const kestrel::PromisePtr& login,
                                  const std::shared_ptr<PlayerStateSnapshot>& local,
                                  const char* none);
    // Attempt `attempt` (from 1) of loadRemoteSave.
    kestrel::PromisePtr remoteAttempt(const std::shared_ptr<UserState>& user, int attempt);
    // mergeSaves once the local save is known.
    kestrel::PromisePtr readAndChoose(const std::shared_ptr<UserState>& user,
                                      const std::shared_ptr<PlayerStateSnapshot>& local,
                                      double wait);
    // The flows of an answer that settle after this object went fail instead.
    static UserFlow& Alive(const std::weak_ptr<UserFlow*>& self);

    IGameModel& model_;
    kestrel::platform::IRandomSource& random_;
    MakeCurrent makeCurrent_;
    std::shared_ptr<UserFlow*> self_ = std::make_shared<UserFlow*>(this);
};

}  // namespace match3
