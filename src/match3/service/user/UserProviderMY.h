#pragma once
// A linked MY identity: record {"type": "my", "my_appid": ..., "my_uid": ...}.

#include "match3/service/user/UserProviderApp.h"

namespace match3 {

class UserProviderMY : public UserProviderApp {
public:
    static constexpr Keys RecordKeys{"my", "my_uid", "my_appid"};

    UserProviderMY(std::string uid, std::string appid)
        : UserProviderApp(RecordKeys, std::move(uid), std::move(appid)) {}
};

}  // namespace match3
