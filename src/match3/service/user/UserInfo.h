#pragma once
// The outside identities linked to an account, in the order of the server's or the record's
// list, with the lookups by application id and the presence tests per network.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"
#include "match3/service/user/UserProvider.h"

namespace match3 {

class UserProviderFacebook;
class UserProviderVK;
class UserProviderOK;
class UserProviderMY;
class UserProviderYandex;
class UserProviderY8;
class UserProviderGoogle;
class UserProviderGamePush;

class UserInfo {
public:
    // The list from the record's "providers"; null, a non-record or a record without
    // "providers" gives an empty list. Records of an unknown type, and Yandex records without
    // an application id while no Yandex application is configured, are skipped with a
    // warning (sender "auth").
    static UserInfo Parse(const kestrel::Value& record);

    UserInfo& withProvider(std::shared_ptr<const UserProvider> provider);
    // {"providers": [each provider's record, in list order]}.
    kestrel::Record write() const;
    bool hasProviders() const { return !providers.empty(); }

    // The first provider of the network whose application id equals the given one; null
    // when none.
    const UserProviderFacebook* getFacebookProvider(const std::string& appid) const;
    const UserProviderVK* getVKProvider(const std::string& appid) const;
    const UserProviderOK* getOKProvider(const std::string& app_id) const;
    const UserProviderMY* getMYProvider(const std::string& app_id) const;
    const UserProviderYandex* getYandexProvider(const std::string& appid) const;
    const UserProviderY8* getY8Provider(const std::string& app_id) const;
    const UserProviderGoogle* getGoogleProvider(const std::string& app_id) const;
    const UserProviderGamePush* getGamePushProvider(const std::string& projectID) const;

    // Whether any provider of the network is linked, whatever its application.
    bool hasFacebookProvider() const;
    bool hasVKProvider() const;
    bool hasOKProvider() const;
    bool hasYandexProvider() const;
    bool hasY8Provider() const;
    bool hasGoogleProvider() const;
    bool hasGamePushProvider() const;

    std::vector<std::shared_ptr<const UserProvider>> providers;

private:
    template <class T>
    const T* find(const std::string& appid) const;
    template <class T>
    bool has() const;
};

}  // namespace match3
