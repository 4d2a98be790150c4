#pragma once
// The account loader: decides once, at start-up, with which account the game begins on this
// host, and performs every login that turns host material (a portal or network profile, a
// private key, a server token, a one-time key) into an account. It also writes the current
// account into the local account record and forgets that record.
//
// It produces accounts and never makes one current. Every promise that yields an account
// resolves with UserFlow::AccountValue of it, or with null for no account. The loader holds
// only its model and keeps no state between calls; once disposed (the model is being torn
// down) every operation, and every one still under way, rejects with "disposed".
//
// Retried logins make Attempts attempts of at most AttemptTimeout seconds each; a late
// answer is ignored. The private key, tokens and network credentials never reach a log.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/Value.h"
#include "promise/Promise.h"

namespace match3 {

struct HostEmbed;
class FacebookOwnProfile;
class GamePushProfile;
class GoogleProfile;
class IGameModel;
class MYOwnProfile;
class OKOwnProfile;
class SocialProfile;
class UserState;
class VKOwnProfile;
class Y8Profile;
class YandexProfile;

class UserLoader {
public:
    // Attempts of every retried login and the limit of each (seconds).
    static constexpr int Attempts = 3;
    static constexpr double AttemptTimeout = 15;
    // The single attempt of the Facebook login for another Facebook application.
    static constexpr double AnotherAppTimeout = 10;
    // The wait for the verification of a start-up account; none under "no-server-save".
    static constexpr double VerifyTimeout = 10;
    // The pause between two Facebook login prompts on the Facebook canvas.
    static constexpr double PromptPause = 3;

    using LocalUid = std::optional<std::string>;

    explicit UserLoader(IGameModel& model);
    ~UserLoader();
    UserLoader(const UserLoader&) = delete;
    UserLoader& operator=(const UserLoader&) = delete;

    // The start-up account of this host (by target and embed), or no account. Fails with
    // "invalid target" on a target the loader does not know, and with "<network> login
    // failed" when a portal that always supplies the identity could not log in.
    kestrel::PromisePtr loadCurrentUser();
    // The account of the local account record, or no account.
    kestrel::PromisePtr loadLocalUser();
    // The same account once its server data were refreshed or VerifyTimeout ran out
    // (at once under "no-server-save"), whatever the refresh gave; null for null.
    kestrel::PromisePtr tryVerifyUserAuth(const std::shared_ptr<UserState>& user);

    // Retried key, token and one-time key logins; an invalid one-time key gives no account.
    kestrel::PromisePtr loginWithPKey(const std::string& uid, const std::string& pkey);
    kestrel::PromisePtr loginWithToken(const std::string& token);
    kestrel::PromisePtr loginWithTempkey(const std::string& tempkey);

    // The network's profile (from its login prompt when `prompt` is set, else its current
    // profile), then the retried login of the network. The local uid goes to the server.
    kestrel::PromisePtr loginFBUser(bool prompt);
    kestrel::PromisePtr loginFBUserWithProfile(const std::shared_ptr<FacebookOwnProfile>& profile);
    kestrel::PromisePtr loginOKUser(bool prompt);
    kestrel::PromisePtr loginVKUser(bool prompt);
    kestrel::PromisePtr loginYandexUser(const LocalUid& localUid, bool prompt);
    kestrel::PromisePtr loginGamePushUser(const LocalUid& localUid, bool prompt);
    kestrel::PromisePtr loginY8User(const LocalUid& localUid, bool prompt);
    kestrel::PromisePtr loginY8UserWithProfile(const std::shared_ptr<Y8Profile>& profile,
                                               const LocalUid& localUid);
    // Google always shows its sign-in popup, whatever `prompt` says.
    kestrel::PromisePtr loginGoogleUser(const LocalUid& localUid, bool prompt);
    kestrel::PromisePtr loginGoogleUserWithProfile(const std::shared_ptr<GoogleProfile>& profile,
                                                   const LocalUid& localUid);
    // The account this Facebook identity has in another Facebook application: one attempt
    // of AnotherAppTimeout seconds; failures pass on unchanged.
    kestrel::PromisePtr loginFBUserWithAnotherApp(
        const std::shared_ptr<FacebookOwnProfile>& profile, const std::string& appId);

    // The retried logins with a given profile; no profile fails with the network's text
    // ("no fb profile", ...). Three failed attempts fail with "retries count exceeded".
    kestrel::PromisePtr getUserFromFBProfile(const std::shared_ptr<FacebookOwnProfile>& profile);
    kestrel::PromisePtr getUserFromVKProfile(const std::shared_ptr<VKOwnProfile>& profile);
    kestrel::PromisePtr getUserFromOKProfile(const std::shared_ptr<OKOwnProfile>& profile);
    kestrel::PromisePtr getUserFromMYProfile(const std::shared_ptr<MYOwnProfile>& profile);
    kestrel::PromisePtr getUserFromYandexProfile(const std::shared_ptr<YandexProfile>& profile,
                                                 const LocalUid& localUid);
    kestrel::PromisePtr getUserFromGamePushProfile(const std::shared_ptr<GamePushProfile>& profile,
                                                   const LocalUid& localUid);
    kestrel::PromisePtr getUserFromY8Profile(const std::shared_ptr<Y8Profile>& profile,
                                             const LocalUid& localUid);
    kestrel::PromisePtr getUserFromGoogleProfile(const std::shared_ptr<GoogleProfile>& profile,
                                                 const LocalUid& localUid);

    // Single-attempt logins with a profile the scripts fetched: the bare call once, no time
    // limit, no log line; an empty answer gives no account, failures pass on unchanged.
    kestrel::PromisePtr loadUserFromFB(const std::shared_ptr<FacebookOwnProfile>& profile);
    kestrel::PromisePtr loadUserFromOK(const std::shared_ptr<OKOwnProfile>& profile);
    kestrel::PromisePtr loadUserFromVK(const std::shared_ptr<VKOwnProfile>& profile);
    kestrel::PromisePtr loadUserFromMY(const std::shared_ptr<MYOwnProfile>& profile);
    kestrel::PromisePtr loadUserFromYandex(const std::shared_ptr<YandexProfile>& profile,
                                           const LocalUid& localUid);
    kestrel::PromisePtr loadUserFromY8(const std::shared_ptr<Y8Profile>& profile,
                                       const LocalUid& localUid);
    kestrel::PromisePtr loadUserFromGamePush(const std::shared_ptr<GamePushProfile>& profile,
                                             const LocalUid& localUid);

    // The bare auth service call of each network: promise of a LoginResult or of null.
    kestrel::PromisePtr loadUserFromFBProfile(const std::shared_ptr<FacebookOwnProfile>& profile);
    kestrel::PromisePtr loadUserFromOKProfile(const std::shared_ptr<OKOwnProfile>& profile);
    kestrel::PromisePtr loadUserFromVKProfile(const std::shared_ptr<VKOwnProfile>& profile);
    kestrel::PromisePtr loadUserFromMYProfile(const std::shared_ptr<MYOwnProfile>& profile);
    kestrel::PromisePtr loadUserFromYandexProfile(const std::shared_ptr<YandexProfile>& profile,
                                                  const LocalUid& localUid);
    kestrel::PromisePtr loadUserFromY8Profile(const std::shared_ptr<Y8Profile>& profile,
                                              const LocalUid& localUid);
    kestrel::PromisePtr loadUserFromGamePushProfile(const std::shared_ptr<GamePushProfile>& profile,
                                                    const LocalUid& localUid);
    kestrel::PromisePtr loadUserFromGoogleProfile(const std::shared_ptr<GoogleProfile>& profile,
                                                  const LocalUid& localUid);

    // Writes the account into the local account record (not awaited); nothing without a
    // local account storage.
    void saveToSharedObject(const UserState& user);
    // Forgets the stored account: the host's own record and, on the web, the page's copy
    // are overwritten with an empty account, so that the next start finds none.
    void clearSharedObject();

    // The model is being torn down: every operation rejects with "disposed" from now on.
    void dispose();
    bool isDisposed() const { return *disposed_; }

private:
    class Retried;

    template <class Profile>
    using ProfileLogin = std::function<kestrel::PromisePtr(const std::shared_ptr<Profile>&)>;
    // The single-attempt login of a network whose login needs the profile alone.
    template <class Profile>
    ProfileLogin<Profile> makeProfileLogin(ProfileLogin<Profile> bareCall);
    // The account of a bare call's answer, with the profile's display profile.
    kestrel::PromisePtr singleAttempt(const kestrel::PromisePtr& bare,
                                      std::shared_ptr<const SocialProfile> profile);
    // The promise, except that it rejects with "disposed" when it settles after dispose.
    kestrel::PromisePtr guarded(const kestrel::PromisePtr& promise) const;

    // The start-up branches.
    void captureSession();
    kestrel::PromisePtr localOrFacebook();
    kestrel::PromisePtr portalLogin(const HostEmbed& embed);
    kestrel::PromisePtr facebookCanvasLogin();
    // The Facebook login prompt, again PromptPause seconds after each failed call.
    kestrel::PromisePtr facebookPrompt();
    kestrel::PromisePtr silentHostLogin(const HostEmbed& embed);
    // Logs the choice between the local and the host's account and returns it; the other
    // one is disposed.
    std::shared_ptr<UserState> chooseHostUser(const std::shared_ptr<UserState>& local,
                                              const std::shared_ptr<UserState>& hosted,
                                              const char* sender, const char* name);
    // The retried key, token or one-time key login ("what" in its trace).
    kestrel::PromisePtr keyLogin(const char* what, std::function<kestrel::PromisePtr()> call);

    IGameModel& model_;
    std::shared_ptr<bool> disposed_ = std::make_shared<bool>(false);
    ProfileLogin<FacebookOwnProfile> fbLogin_;
    ProfileLogin<OKOwnProfile> okLogin_;
    ProfileLogin<VKOwnProfile> vkLogin_;
    ProfileLogin<MYOwnProfile> myLogin_;
};

}  // namespace match3
