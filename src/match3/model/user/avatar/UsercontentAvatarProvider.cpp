/*
 * Checks an uploaded picture's reference, appends it to the configured base address and hands the
 * result to the link provider's Fetch. Both refusals warn first and then answer with an
 * unavailable request, so the listener is served without a fetch. The base address is the
 * provider's own copy, taken at construction.
 */
#include "match3/model/user/avatar/UsercontentAvatarProvider.h"

#include "app/EnvironmentConfig.h"
#include "log/Logger.h"
#include "match3/model/user/avatar/AvatarLoader.h"
#include "match3/model/user/avatar/AvatarReferences.h"
#include "match3/model/user/avatar/LinkAvatarProvider.h"

namespace match3 {

UsercontentAvatarProvider::Settings UsercontentAvatarProvider::Settings::FromEnvironment(
    const kestrel::EnvironmentConfig& environment) {
    return Settings{environment.text("AVATAR_URL")};
}

// Hands out the shared object itself, to be assigned at start-up; a later change does not reach
// providers that already exist.
UsercontentAvatarProvider::Settings& UsercontentAvatarProvider::Configured() {
    static Settings settings;
    return settings;
}

AvatarProviderRequestPtr UsercontentAvatarProvider::request(
    std::shared_ptr<IAvatarListener> listener, const AvatarSize&, std::string_view scheme,
    std::string_view reference) {
    if (!AvatarReferences::IsUsercontentReference(reference)) {
        kestrel::Log.warning(
            "ava", "Unable to load avatar from $(scheme): bad reference $(reference)",
            kestrel::Value(kestrel::Record{{"scheme", std::string(scheme)},
                                           {"reference", std::string(reference)}}));
        return AvatarLoader::Unavailable(std::move(listener));
    }
    if (settings_.avatarUrl.empty()) {
        AvatarLoader::WarnUnableFrom(scheme, "no user-content address is configured");
        return AvatarLoader::Unavailable(std::move(listener));
    }
    // The two parts are joined with nothing between them, so the configured address must bring its
    // closing slash.
    return LinkAvatarProvider::Fetch(std::move(listener), scheme,
                                     settings_.avatarUrl + std::string(reference));
}

std::string UsercontentAvatarProvider::toGroup(std::string_view scheme, std::string_view) const {
    return std::string(scheme) + ":*";
}

}  // namespace match3
