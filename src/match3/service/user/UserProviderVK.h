#pragma once
// A linked VK identity: record {"type": "vk", "vk_appid": ..., "vk_uid": ...}.

#include "match3/service/user/UserProviderApp.h"

namespace match3 {

class UserProviderVK : public UserProviderApp {
public:
    static constexpr Keys RecordKeys{"vk", "vk_uid", "vk_appid"};

    UserProviderVK(std::string uid, std::string appid)
        : UserProviderApp(RecordKeys, std::move(uid), std::move(appid)) {}
};

}  // namespace match3
