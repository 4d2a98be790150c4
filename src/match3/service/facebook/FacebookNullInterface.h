#pragma once
// The Facebook connection of the desktop application: there is no Facebook; every query and
// login rejects with "not impl".

#include "match3/service/facebook/IFacebookConnection.h"

namespace match3 {

class FacebookNullInterface : public IFacebookConnection {
public:
    kestrel::PromisePtr queryProfile() override { return notImpl(); }
    kestrel::PromisePtr login() override { return notImpl(); }
    kestrel::PromisePtr inviteFriends(const std::vector<std::string>&) override {
        return notImpl();
    }
    bool logout() override { return false; }
    kestrel::PromisePtr queryFriends() override { return notImpl(); }
    void listen(IFacebookListener*) override {}
    kestrel::PromisePtr loginWithPermissions(const std::vector<std::string>&, bool) override {
        return notImpl();
    }

private:
    static kestrel::PromisePtr notImpl() {
        return kestrel::Promise::Reject(kestrel::Value("not impl"));
    }
};

}  // namespace match3
