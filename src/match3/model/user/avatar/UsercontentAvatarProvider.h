#pragma once
// A picture a player uploaded to the game server, fetched from AVATAR_URL followed by the
// reference. A reference outside its narrow form (AvatarReferences) is refused within the call
// with the "bad reference" warning.
//
// The fetch is the link provider's (LinkAvatarLoader), with its limits; without an address
// configured a request is refused with the "ava" warning naming that.

#include "match3/model/user/avatar/IAvatarProvider.h"

namespace kestrel {
class EnvironmentConfig;
}

namespace match3 {

class UsercontentAvatarProvider : public IAvatarProvider {
public:
    struct Settings {
        // The game server's base address followed by "/api/usercontent/avatars/".
        std::string avatarUrl;
        // AVATAR_URL.
        static Settings FromEnvironment(const kestrel::EnvironmentConfig& environment);
    };
    // What every provider made later starts with; the service clients' start-up sets it.
    static Settings& Configured();

    explicit UsercontentAvatarProvider(Settings settings = Configured())
        : settings_(std::move(settings)) {}

    AvatarProviderRequestPtr request(std::shared_ptr<IAvatarListener> listener,
                                     const AvatarSize& size, std::string_view scheme,
                                     std::string_view reference) override;
    std::string toGroup(std::string_view scheme, std::string_view reference) const override;
    bool shouldCache() const override { return true; }
    bool isSameSource(std::string_view reference1, std::string_view reference2) const override {
        return reference1 == reference2;
    }
    bool needUsercontentLink() const override { return false; }

private:
    Settings settings_;
};

}  // namespace match3
