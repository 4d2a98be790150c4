#pragma once
// The process-wide front of the Facebook connection: it caches the own profile, shares one
// pending profile query and one pending friends query, asks for missing permissions and
// answers whether an account is linked to or connected with Facebook. It lives for the whole
// process and survives reloads of the scripts.
//
// Without a connection every operation that needs one raises "no facebook connection".

#include <memory>
#include <string>
#include <vector>

#include "match3/service/facebook/FacebookPermissions.h"
#include "match3/service/facebook/IFacebookConnection.h"

namespace match3 {

class FacebookOwnProfile;
class UserState;

class FacebookManager : public IFacebookListener {
public:
    static constexpr const char* NoConnection = "no facebook connection";

    // The manager of the process; the host session makes it once (tests again).
    static void InitializeInstance(std::shared_ptr<IFacebookConnection> connection);
    // Null until InitializeInstance.
    static FacebookManager* Instance();
    // Tests: forgets the manager.
    static void ResetInstance();

    explicit FacebookManager(std::shared_ptr<IFacebookConnection> connection);
    ~FacebookManager() override;
    FacebookManager(const FacebookManager&) = delete;
    FacebookManager& operator=(const FacebookManager&) = delete;

    // The cached profile at once, else one shared connection query whose profile (or none) is
    // cached. A failed query resolves with null and leaves the cache as it was.
    kestrel::PromisePtr queryProfile();
    const std::shared_ptr<FacebookOwnProfile>& getCurrentProfile() const { return profile_; }
    // Null without a profile.
    const FacebookPermissions* getPermissions() const;
    const FacebookPermissionStatus& getPermissionStatus(const std::string& name) const;
    // The connection's login; its profile (or none) is cached, a failure passes through.
    kestrel::PromisePtr login();
    // Logs out and forgets the cached profile.
    void logout();
    bool isAvailable() const { return connection_ != nullptr; }
    // One shared connection query; its list or failure passes through.
    kestrel::PromisePtr queryFriends();
    kestrel::PromisePtr inviteFriends(const std::vector<std::string>& preselect);
    // True at once when granted; otherwise a login asking for it (again when declined or
    // expired), whose profile is cached; then whether it is granted.
    kestrel::PromisePtr requestPermission(const std::string& name);

    void onProfileUpdated(const std::shared_ptr<FacebookOwnProfile>& profile) override;

    // The account has a Facebook identity of any application (and settings exist).
    bool isLinked(const UserState* user) const;
    // The cached profile is the account's Facebook identity of this application.
    bool isConnected(const UserState* user) const;

private:
    IFacebookConnection& connection() const;

    std::shared_ptr<IFacebookConnection> connection_;
    std::shared_ptr<FacebookOwnProfile> profile_;
    kestrel::PromisePtr pendingProfile_;
    kestrel::PromisePtr pendingFriends_;
    // Callbacks of queries still running test it, so that a manager replaced meanwhile is
    // not written to.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace match3
