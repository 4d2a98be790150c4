#pragma once
// The process-wide front of the run's VK connection (see SocialManager), with the player's
// permissions; purchases reach the scripts as OnVKUpdatePurchases.
//
// Operations that need the connection raise "no vk connection" without one.

#include <memory>
#include <string>

#include "match3/service/social/SocialManager.h"
#include "match3/service/user/UserProviderVK.h"
#include "match3/service/vk/IVKConnection.h"
#include "match3/service/vk/VKAppInfo.h"
#include "match3/service/vk/VKOwnProfile.h"

namespace match3 {

struct VKManagerTraits {
    using Connection = IVKConnection;
    using Listener = IVKListener;
    using Profile = VKOwnProfile;
    using AppInfo = VKAppInfo;
    static constexpr const char* LogTag = "vk";
    static constexpr const char* NoConnection = "no vk connection";
    static constexpr const char* PurchasesCallback = "OnVKUpdatePurchases";
    static constexpr const char* FailureSender = "vkmanager";
    static const UserProviderVK* Provider(const UserState& user, const std::string& appId) {
        return user.info.getVKProvider(appId);
    }
};

class VKManager : public SocialManager<VKManager, VKManagerTraits> {
public:
    explicit VKManager(std::shared_ptr<IVKConnection> connection)
        : SocialManager(std::move(connection)) {
        startListening();
    }

    bool hasPermission(const std::string& name) const;
    // A boolean: whether the permission is granted after asking for it.
    kestrel::PromisePtr requestPermission(const std::string& name);
};

}  // namespace match3
