#pragma once
// The process-wide front of the run's OK connection (see SocialManager); the connection's
// profile updates replace the cached profile, and purchases reach the scripts as
// OnOKUpdatePurchases.
//
// Operations that need the connection raise "no ok connection" without one.

#include <memory>
#include <string>

#include "match3/service/ok/IOKConnection.h"
#include "match3/service/ok/OKAppInfo.h"
#include "match3/service/ok/OKOwnProfile.h"
#include "match3/service/social/SocialManager.h"
#include "match3/service/user/UserProviderOK.h"

namespace match3 {

struct OKManagerTraits {
    using Connection = IOKConnection;
    using Listener = IOKListener;
    using Profile = OKOwnProfile;
    using AppInfo = OKAppInfo;
    static constexpr const char* LogTag = "ok";
    static constexpr const char* NoConnection = "no ok connection";
    static constexpr const char* PurchasesCallback = "OnOKUpdatePurchases";
    // A failed profile query is not logged: the flows take null as no OK profile.
    static constexpr const char* FailureSender = nullptr;
    static const UserProviderOK* Provider(const UserState& user, const std::string& appId) {
        return user.info.getOKProvider(appId);
    }
};

class OKManager : public SocialManager<OKManager, OKManagerTraits> {
public:
    explicit OKManager(std::shared_ptr<IOKConnection> connection)
        : SocialManager(std::move(connection)) {
        startListening();
    }

    void on_profile_updated(const std::shared_ptr<OKOwnProfile>& profile) override {
        profile_ = profile;
    }
};

}  // namespace match3
