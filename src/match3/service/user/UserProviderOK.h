#pragma once
// A linked OK identity: record {"type": "ok", "ok_appid": ..., "ok_uid": ...}.

#include "match3/service/user/UserProviderApp.h"

namespace match3 {

class UserProviderOK : public UserProviderApp {
public:
    static constexpr Keys RecordKeys{"ok", "ok_uid", "ok_appid"};

    UserProviderOK(std::string uid, std::string appid)
        : UserProviderApp(RecordKeys, std::move(uid), std::move(appid)) {}
};

}  // namespace match3
