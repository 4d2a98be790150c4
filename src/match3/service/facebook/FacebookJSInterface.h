#pragma once
// The Facebook connection of the web build: the hosting page's Facebook calls through the
// page bridge. Every profile the page answers with (or none) is reported to the listener
// before the call resolves. The page's purchases are not built yet.

#include "match3/service/facebook/IFacebookConnection.h"

namespace match3 {

class JSApi;

class FacebookJSInterface : public IFacebookConnection {
public:
    explicit FacebookJSInterface(JSApi& api) : api_(api) {}
    ~FacebookJSInterface() override { *alive_ = false; }

    // "fb_query_auth", asynchronous.
    kestrel::PromisePtr queryProfile() override;
    // loginWithPermissions of the approved part of ["user_friends"]; raises when the page
    // passed no Facebook application settings.
    kestrel::PromisePtr login() override;
    // "fb_invite_friends" with the ids; the page's answer, or the promise it answered with.
    kestrel::PromisePtr inviteFriends(const std::vector<std::string>& preselect) override;
    // "fb_logout"; an answer that is no boolean counts as false.
    bool logout() override;
    // "fb_query_friends", asynchronous: a list of texts.
    kestrel::PromisePtr queryFriends() override;
    void listen(IFacebookListener* listener) override { listener_ = listener; }
    // "fb_login" with the names, the flag and whether the game handles a user gesture now.
    kestrel::PromisePtr loginWithPermissions(const std::vector<std::string>& permissions,
                                             bool rerequest) override;

private:
    kestrel::PromisePtr profileCall(const std::string& call, const kestrel::ValueArray& args);

    JSApi& api_;
    IFacebookListener* listener_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace match3
