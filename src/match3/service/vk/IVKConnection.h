#pragma once
// One host's way to VK: the page (VKConnectionJS) or the maker's native extension
// (VKTessaroANEInterface). Profiles resolve as VKOwnProfile objects, friends as a ValueArray
// of VK user id texts.

#include <string>

#include "data/Value.h"
#include "promise/Promise.h"

namespace match3 {

class IVKListener {
public:
    virtual ~IVKListener() = default;
    // The page reports that the player's purchases changed.
    virtual void on_purchases_updated() = 0;
};

class IVKConnection {
public:
    virtual ~IVKConnection() = default;
    virtual kestrel::PromisePtr query_profile() = 0;
    virtual kestrel::PromisePtr login() = 0;
    virtual kestrel::PromisePtr invite_friends(const kestrel::ValueArray& preselect) = 0;
    virtual kestrel::PromisePtr query_friends() = 0;
    virtual bool logout() = 0;
    // The listener outlives the connection or is replaced first.
    virtual void set_listener(IVKListener* listener) = 0;
    virtual kestrel::PromisePtr request_permission(const std::string& name) = 0;
};

}  // namespace match3
