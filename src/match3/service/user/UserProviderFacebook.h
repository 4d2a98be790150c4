#pragma once
// A linked Facebook identity: record {"type": "facebook", "fb_appid": ..., "fb_uid": ...}.

#include "match3/service/user/UserProviderApp.h"

namespace match3 {

class UserProviderFacebook : public UserProviderApp {
public:
    static constexpr Keys RecordKeys{"facebook", "fb_uid", "fb_appid"};

    UserProviderFacebook(std::string uid, std::string appid)
        : UserProviderApp(RecordKeys, std::move(uid), std::move(appid)) {}
};

}  // namespace match3
