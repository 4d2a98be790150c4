#pragma once
// A Facebook user's profile picture, the reference being the user id (1 to 32 digits: the id
// comes from another player's profile and becomes part of the address's path). Asked for
// square at the stored side of the size from the Graph API's "/v6.0/<id>/picture", following
// its redirect to the picture; fetched by LinkAvatarLoader. Without a Graph API address, or
// for another id, not available after the "fbava" warning.

#include "match3/model/user/avatar/IAvatarProvider.h"

namespace kestrel {
class EnvironmentConfig;
}

namespace match3 {

class FacebookAvatarProvider : public IAvatarProvider {
public:
    struct Settings {
        // The Graph API's base address (https), empty when the build has none.
        std::string graphBase;
        // FACEBOOK_GRAPH_BASE (absent: empty).
        static Settings FromEnvironment(const kestrel::EnvironmentConfig& environment);
    };
    // What every provider made later starts with; the service clients' start-up sets it.
    static Settings& Configured();

    explicit FacebookAvatarProvider(Settings settings = Configured())
        : settings_(std::move(settings)) {}

    AvatarProviderRequestPtr request(std::shared_ptr<IAvatarListener> listener,
                                     const AvatarSize& size, std::string_view scheme,
                                     std::string_view reference) override;
    std::string toGroup(std::string_view scheme, std::string_view reference) const override;
    bool shouldCache() const override { return true; }
    bool isSameSource(std::string_view reference1, std::string_view reference2) const override {
        return reference1 == reference2;
    }
    bool needUsercontentLink() const override { return true; }

private:
    Settings settings_;
};

}  // namespace match3
