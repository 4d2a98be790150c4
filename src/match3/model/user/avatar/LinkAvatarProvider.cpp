#include "match3/model/user/avatar/LinkAvatarProvider.h"

#include "match3/model/user/avatar/AvatarLoader.h"
#include "match3/model/user/avatar/AvatarReferences.h"

namespace match3 {

AvatarProviderRequestPtr LinkAvatarProvider::request(std::shared_ptr<IAvatarListener> listener,
                                                     const AvatarSize&, std::string_view scheme,
                                                     std::string_view reference) {
    AvatarLoader::WarnUnableFrom(scheme,
                                 AvatarReferences::IsLinkAddressAllowed(AddressOf(reference))
                                     ? AvatarLoader::NotBuilt
                                     : "address not allowed");
    return AvatarLoader::Unavailable(std::move(listener));
}

std::string LinkAvatarProvider::toGroup(std::string_view scheme, std::string_view) const {
    return std::string(scheme) + ":*";
}

bool LinkAvatarProvider::isSameSource(std::string_view reference1,
                                      std::string_view reference2) const {
    const auto userOf = [](std::string_view reference) {
        const size_t colon = reference.find(':');
        return colon == std::string_view::npos ? std::string_view() : reference.substr(0, colon);
    };
    return userOf(reference1) == userOf(reference2);
}

std::string_view LinkAvatarProvider::AddressOf(std::string_view reference) {
    const size_t colon = reference.find(':');
    return colon == std::string_view::npos ? reference : reference.substr(colon + 1);
}

}  // namespace match3
