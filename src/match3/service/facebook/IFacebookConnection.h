#pragma once
// The Facebook connection of one kind of host (the page, the maker's extension on Android, the
// stock extension on iOS, none on desktops), behind the Facebook manager. Profiles travel in
// promise values as FacebookOwnProfile objects, none as null.

#include <string>
#include <vector>

#include "promise/Promise.h"

namespace match3 {

class FacebookOwnProfile;

class IFacebookListener {
public:
    virtual ~IFacebookListener() = default;
    // The connection's profile changed; null: the player is logged out.
    virtual void onProfileUpdated(const std::shared_ptr<FacebookOwnProfile>& profile) = 0;
};

class IFacebookConnection {
public:
    virtual ~IFacebookConnection() = default;
    // The current profile without any dialog; null when the player is not logged in.
    virtual kestrel::PromisePtr queryProfile() = 0;
    // An interactive login with the default permissions.
    virtual kestrel::PromisePtr login() = 0;
    virtual kestrel::PromisePtr inviteFriends(const std::vector<std::string>& preselect) = 0;
    // Whether a logout was performed.
    virtual bool logout() = 0;
    // A list of Facebook user ids (texts).
    virtual kestrel::PromisePtr queryFriends() = 0;
    virtual void listen(IFacebookListener* listener) = 0;
    // rerequest: ask again for permissions the player declined.
    virtual kestrel::PromisePtr loginWithPermissions(const std::vector<std::string>& permissions,
                                                     bool rerequest) = 0;
};

}  // namespace match3
