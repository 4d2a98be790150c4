#include "match3/model/user/avatar/FacebookAvatarProvider.h"

#include "log/Logger.h"
#include "match3/model/user/avatar/AvatarLoader.h"
#include "match3/model/user/avatar/AvatarReferences.h"

namespace match3 {

AvatarProviderRequestPtr FacebookAvatarProvider::request(std::shared_ptr<IAvatarListener> listener,
                                                         const AvatarSize&, std::string_view,
                                                         std::string_view reference) {
    const char* reason = AvatarReferences::IsFacebookUserId(reference)
                             ? "pictures from Facebook are not loaded yet"
                             : "bad user id";
    kestrel::Log.warning("fbava", "Unable to load avatar from facebook: $(reason)",
                         kestrel::Value(kestrel::Record{{"reason", std::string(reason)}}));
    return AvatarLoader::Unavailable(std::move(listener));
}

std::string FacebookAvatarProvider::toGroup(std::string_view scheme, std::string_view) const {
    return std::string(scheme) + ":*";
}

}  // namespace match3
