#pragma once
// The Facebook connection of the Android application: the "facebook" context of the maker's
// native extension. It holds at most one pending login (a newer one rejects it with
// "override") and one pending profile wait (a newer one rejects it with "overriden"); a
// profile that does not arrive within 15 s counts as none. It is also the connection of the
// Facebook analytics manager.

#include <memory>

#include "analytics/IFBAConnection.h"
#include "ane/IFacebook.h"
#include "match3/service/facebook/IFacebookConnection.h"

namespace match3 {

class FacebookTessaroANEInterface : public IFacebookConnection, public kestrel::IFBAConnection {
public:
    static constexpr double ProfileWaitSeconds = 15;

    // Starts the context with the Facebook application id, which must be configured.
    explicit FacebookTessaroANEInterface(std::shared_ptr<kestrel::IFacebook> context);
    ~FacebookTessaroANEInterface() override;

    // After the start: none without an access token, else the context's profile (asked for
    // when it holds none), reported to the listener.
    kestrel::PromisePtr queryProfile() override;
    kestrel::PromisePtr login() override;
    // Rejects with "not implemented".
    kestrel::PromisePtr inviteFriends(const std::vector<std::string>& preselect) override;
    bool logout() override;
    // The ids of the Graph answer to "/me/friends".
    kestrel::PromisePtr queryFriends() override;
    void listen(IFacebookListener* listener) override { listener_ = listener; }
    // After the start: the context's login, then a fresh profile query whether the player
    // went through or cancelled; an error rejects. The flag is not used.
    kestrel::PromisePtr loginWithPermissions(const std::vector<std::string>& permissions,
                                             bool rerequest) override;

    void send_event(const std::string& event, const kestrel::Record& params) override;

private:
    void onEvent(const std::string& event, const kestrel::Value& data);
    kestrel::PromisePtr waitProfile();
    kestrel::PromisePtr profileAfterStart();

    std::shared_ptr<kestrel::IFacebook> context_;
    kestrel::PromisePtr initialized_;
    kestrel::PromisePtr pendingLogin_;
    kestrel::PromisePtr pendingProfile_;
    IFacebookListener* listener_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace match3
