#pragma once
// The common form of the networks whose providers hold a player id and an application id
// under two record keys of their own ("fb_uid", "fb_appid", ...).

#include <string>

#include "match3/service/user/UserProvider.h"

namespace match3 {

class UserProviderApp : public UserProvider {
public:
    // The record keys of one network: its type, then the uid and app id keys.
    struct Keys {
        const char* type;
        const char* uidKey;
        const char* appKey;
    };

    UserProviderApp(const Keys& keys, std::string uid, std::string appid)
        : uid(std::move(uid)), appid(std::move(appid)), keys_(keys) {}

    const char* type() const override { return keys_.type; }
    kestrel::Record write() const override;

    std::string uid;
    std::string appid;

private:
    Keys keys_;
};

}  // namespace match3
