/*
 * Turns a linked Yandex identity into its record and decides whether a reported profile is that
 * identity.
 */
#include "match3/service/user/UserProviderYandex.h"

namespace match3 {

namespace {
// An absent id becomes an explicit null, so its key stays in the record.
kestrel::Value OrNull(const std::optional<std::string>& text) {
    return text ? kestrel::Value(*text) : kestrel::Value(nullptr);
}
}  // namespace

kestrel::Record UserProviderYandex::write() const {
    return {{"type", "yandex"},
            {"app_id", app_id},
            {"user_id", OrNull(user_id)},
            {"unique_id", OrNull(unique_id)}};
}

bool UserProviderYandex::is_compatible(const std::string& profileAppId,
                                       const std::optional<std::string>& profileUserId,
                                       const std::optional<std::string>& profileUniqueId) const {
    if (profileAppId != app_id)
        return false;
    // Requiring a present profileUniqueId keeps two absent ids from counting as a match.
    if (profileUniqueId && (profileUniqueId == unique_id || profileUniqueId == user_id))
        return true;
    if (unique_id && unique_id == profileUserId)
        return true;
    // With a stored user_id, an absent profileUserId compares unequal.
    if (user_id)
        return user_id == profileUserId;
    return false;
}

}  // namespace match3
