#pragma once
// The Facebook connection of the iOS application: the published Facebook extension package.
// Profiles are read from the package on the next pass of the asynchronous queue, waiting for
// the player's basic profile when it is not ready yet.

#include <memory>

#include "ane/IFacebookStock.h"
#include "match3/service/facebook/IFacebookConnection.h"

namespace match3 {

class FacebookStockANEInterface : public IFacebookConnection,
                                  public kestrel::IFacebookStock::IInitListener {
public:
    // The sender of the permission lines of this connection's profiles.
    static constexpr const char* LogSender = "fbios";

    // Starts the package with the Facebook application id, which must be configured.
    explicit FacebookStockANEInterface(std::shared_ptr<kestrel::IFacebookStock> package);
    ~FacebookStockANEInterface() override;

    // After the start, the extracted profile; rejects with "no access token" when the player
    // is not logged in.
    kestrel::PromisePtr queryProfile() override;
    kestrel::PromisePtr login() override;
    // Rejects with "not implemented".
    kestrel::PromisePtr inviteFriends(const std::vector<std::string>& preselect) override;
    bool logout() override;
    // The friends' ids; it does not wait for the start.
    kestrel::PromisePtr queryFriends() override;
    void listen(IFacebookListener* listener) override { listener_ = listener; }
    // After the start, the package's login; a cancellation without an access token rejects
    // with "user canceled", any other outcome gives the extracted profile. The flag is not
    // used.
    kestrel::PromisePtr loginWithPermissions(const std::vector<std::string>& permissions,
                                             bool rerequest) override;

    void onCachedTokenLoaded(bool) override {}
    void onBasicProfileReady() override {}
    void onSdkInitialized() override;

private:
    kestrel::PromisePtr extractProfile();

    std::shared_ptr<kestrel::IFacebookStock> package_;
    kestrel::PromisePtr initialized_;
    IFacebookListener* listener_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace match3
