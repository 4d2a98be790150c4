#pragma once
// A linked Google identity: record {"type": "google", "google_appid": ..., "google_uid": ...}.

#include "match3/service/user/UserProviderApp.h"

namespace match3 {

class UserProviderGoogle : public UserProviderApp {
public:
    static constexpr Keys RecordKeys{"google", "google_uid", "google_appid"};

    UserProviderGoogle(std::string uid, std::string appid)
        : UserProviderApp(RecordKeys, std::move(uid), std::move(appid)) {}
    // Whether the profile the network reports now (its application and user id) is this
    // identity.
    bool is_compatible(const std::string& app_id, const std::string& user_id) const {
        return app_id == appid && user_id == uid;
    }
};

}  // namespace match3
