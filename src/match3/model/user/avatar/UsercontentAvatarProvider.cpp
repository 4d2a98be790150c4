#include "match3/model/user/avatar/UsercontentAvatarProvider.h"

#include "log/Logger.h"
#include "match3/model/user/avatar/AvatarLoader.h"
#include "match3/model/user/avatar/AvatarReferences.h"

namespace match3 {

AvatarProviderRequestPtr UsercontentAvatarProvider::request(
    std::shared_ptr<IAvatarListener> listener, const AvatarSize&, std::string_view scheme,
    std::string_view reference) {
    if (!AvatarReferences::IsUsercontentReference(reference)) {
        kestrel::Log.warning(
            "ava", "Unable to load avatar from $(scheme): bad reference $(reference)",
            kestrel::Value(kestrel::Record{{"scheme", std::string(scheme)},
                                           {"reference", std::string(reference)}}));
    } else {
        AvatarLoader::WarnUnableFrom(scheme, AvatarLoader::NotBuilt);
    }
    return AvatarLoader::Unavailable(std::move(listener));
}

std::string UsercontentAvatarProvider::toGroup(std::string_view scheme, std::string_view) const {
    return std::string(scheme) + ":*";
}

}  // namespace match3
