#pragma once
// What the game needs of the published Facebook extension package of the iOS application.
// Its inner working lies outside this program.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrel {

class IFacebookStock {
public:
    struct BasicProfile {
        std::string id;
        std::string firstName;
    };
    // The three notices of the SDK's start.
    class IInitListener {
    public:
        virtual ~IInitListener() = default;
        virtual void onCachedTokenLoaded(bool loaded) = 0;
        virtual void onBasicProfileReady() = 0;
        virtual void onSdkInitialized() = 0;
    };
    struct LoginListener {
        std::function<void()> onSuccess;
        std::function<void()> onCancel;
        std::function<void(const std::string& message)> onError;
    };
    struct FriendsListener {
        // Each friend's id, in the package's order.
        std::function<void(const std::vector<std::string>& ids)> onFriends;
        std::function<void(const std::string& message)> onError;
    };
    using ProfileListenerId = int;

    virtual ~IFacebookStock() = default;
    virtual void initialize(const std::string& appId, IInitListener* listener) = 0;
    // Empty or none when the player is not logged in.
    virtual std::optional<std::string> accessToken() = 0;
    virtual bool isBasicProfileReady() = 0;
    virtual std::optional<BasicProfile> basicProfile() = 0;
    virtual ProfileListenerId addBasicProfileListener(std::function<void()> onReady) = 0;
    virtual void removeBasicProfileListener(ProfileListenerId id) = 0;
    virtual void loginWithReadPermissions(const std::vector<std::string>& permissions,
                                          LoginListener listener) = 0;
    virtual std::vector<std::string> grantedPermissions() = 0;
    virtual std::vector<std::string> deniedPermissions() = 0;
    // Without a confirmation dialog.
    virtual void logout() = 0;
    virtual void requestFriends(FriendsListener listener) = 0;
};

}  // namespace kestrel
