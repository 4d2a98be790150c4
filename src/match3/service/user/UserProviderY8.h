#pragma once
// A linked Y8 identity: record {"type": "y8", "y8_appid": ..., "y8_uid": ...}.

#include "match3/service/user/UserProviderApp.h"

namespace match3 {

class UserProviderY8 : public UserProviderApp {
public:
    static constexpr Keys RecordKeys{"y8", "y8_uid", "y8_appid"};

    UserProviderY8(std::string uid, std::string appid)
        : UserProviderApp(RecordKeys, std::move(uid), std::move(appid)) {}
    // Whether the profile the network reports now (its application and user id) is this
    // identity.
    bool is_compatible(const std::string& app_id, const std::string& user_id) const {
        return app_id == appid && user_id == uid;
    }
};

}  // namespace match3
