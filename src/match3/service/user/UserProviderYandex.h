#pragma once
// A linked Yandex Games identity: record {"type": "yandex", "app_id", "user_id", "unique_id"}.
// Either id may be absent (null).

#include <optional>
#include <string>

#include "match3/service/user/UserProvider.h"

namespace match3 {

class UserProviderYandex : public UserProvider {
public:
    UserProviderYandex(std::string app_id, std::optional<std::string> user_id,
                       std::optional<std::string> unique_id)
        : app_id(std::move(app_id)), user_id(std::move(user_id)), unique_id(std::move(unique_id)) {}

    const char* type() const override { return "yandex"; }
    kestrel::Record write() const override;
    // Whether the profile the portal reports now is this identity: another application never
    // is; then a matching unique id, then the stored unique id against the profile's user id,
    // then the stored user id decides.
    bool is_compatible(const std::string& profileAppId,
                       const std::optional<std::string>& profileUserId,
                       const std::optional<std::string>& profileUniqueId) const;

    std::string app_id;
    std::optional<std::string> user_id;
    std::optional<std::string> unique_id;
};

}  // namespace match3
