#pragma once
// VK in the Android app, through the "vk" context of the maker's native extension: the own
// profile from the stored token and "users.get", friends from "friends.getAppUsers", login.
// The listener is never called: purchases are not made through VK here.

#include <memory>

#include "ane/IVK.h"
#include "match3/service/vk/IVKConnection.h"

namespace match3 {

class VKTessaroANEInterface : public IVKConnection {
public:
    // The context outlives the connection. Initialises it with VKAppInfo's application id;
    // the outcome only feeds the log.
    explicit VKTessaroANEInterface(kestrel::IVK& context);
    ~VKTessaroANEInterface() override { *self_ = nullptr; }

    // Rejects with "no access token" without a stored token.
    kestrel::PromisePtr query_profile() override;
    kestrel::PromisePtr login() override;
    // Rejects with "not implemented".
    kestrel::PromisePtr invite_friends(const kestrel::ValueArray& preselect) override;
    kestrel::PromisePtr query_friends() override;
    bool logout() override;
    void set_listener(IVKListener* listener) override { listener_ = listener; }
    // Resolves true: the only permission is granted at login.
    kestrel::PromisePtr request_permission(const std::string& name) override;

private:
    kestrel::IVK& context_;
    IVKListener* listener_ = nullptr;
    kestrel::PromisePtr initialized_;
    // Cleared when the connection goes, so that a login settling later does not reach it.
    std::shared_ptr<VKTessaroANEInterface*> self_ = std::make_shared<VKTessaroANEInterface*>(this);
};

}  // namespace match3
