#pragma once
// A picture a player uploaded to the game server, fetched from AVATAR_URL followed by the
// reference. A reference outside its narrow form (AvatarReferences) is refused within the call
// with the "bad reference" warning.
//
// Not built yet: the fetch itself (the page's proxy load on the web, the HTTP image load on
// the apps). A well-formed reference is refused with the "ava" warning naming that, and is
// not available.

#include "match3/model/user/avatar/IAvatarProvider.h"

namespace match3 {

class UsercontentAvatarProvider : public IAvatarProvider {
public:
    AvatarProviderRequestPtr request(std::shared_ptr<IAvatarListener> listener,
                                     const AvatarSize& size, std::string_view scheme,
                                     std::string_view reference) override;
    std::string toGroup(std::string_view scheme, std::string_view reference) const override;
    bool shouldCache() const override { return true; }
    bool isSameSource(std::string_view reference1, std::string_view reference2) const override {
        return reference1 == reference2;
    }
    bool needUsercontentLink() const override { return false; }
};

}  // namespace match3
