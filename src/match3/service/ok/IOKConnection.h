#pragma once
// One host's way to OK: the portal page (OKConnectionJS) or the maker's native extension
// (OKTessaroANE). Profiles resolve as OKOwnProfile objects, friends as a ValueArray of OK user
// id texts.

#include "data/Value.h"
#include "promise/Promise.h"

namespace match3 {

class OKOwnProfile;

class IOKListener {
public:
    virtual ~IOKListener() = default;
    virtual void on_purchases_updated() = 0;
    virtual void on_profile_updated(const std::shared_ptr<OKOwnProfile>& profile) = 0;
};

class IOKConnection {
public:
    virtual ~IOKConnection() = default;
    virtual kestrel::PromisePtr login() = 0;
    virtual kestrel::PromisePtr query_profile() = 0;
    virtual kestrel::PromisePtr invite_friends(const kestrel::ValueArray& preselect) = 0;
    virtual kestrel::PromisePtr query_friends() = 0;
    virtual bool logout() = 0;
    // The listener outlives the connection or is replaced first.
    virtual void set_listener(IOKListener* listener) = 0;
};

}  // namespace match3
