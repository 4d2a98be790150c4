#pragma once
// A Facebook user's profile picture, the reference being the user id (1 to 32 digits: the id
// comes from another player's profile and becomes part of the address's path). Asked for
// square at the stored side of the size.
//
// Not built yet: the fetch itself (the Graph API's base address setting, the page's proxy
// load on the web, the HTTP image load on the apps). A well-formed request is refused with the
// "fbava" warning naming that, and is not available.

#include "match3/model/user/avatar/IAvatarProvider.h"

namespace match3 {

class FacebookAvatarProvider : public IAvatarProvider {
public:
    AvatarProviderRequestPtr request(std::shared_ptr<IAvatarListener> listener,
                                     const AvatarSize& size, std::string_view scheme,
                                     std::string_view reference) override;
    std::string toGroup(std::string_view scheme, std::string_view reference) const override;
    bool shouldCache() const override { return true; }
    bool isSameSource(std::string_view reference1, std::string_view reference2) const override {
        return reference1 == reference2;
    }
    bool needUsercontentLink() const override { return true; }
};

}  // namespace match3
