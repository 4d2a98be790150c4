#pragma once
// The display template of a lightning effect of one kind (0 normal, 1 alternate), playing the
// kind's two frame lists of the field resources; it draws from no atlas of its own.

#include <cstdint>

#include "display/atlas/DisplayTemplate.h"

namespace match3 {

class GameFieldResources;

class LightningTemplate final : public kestrel::DisplayTemplate {
public:
    static constexpr int32_t Normal = 0;
    static constexpr int32_t Alternate = 1;

    LightningTemplate(GameFieldResources& resources, int32_t kind)
        : resources_(resources), kind_(kind) {}

    // A new LightningEffect of the kind.
    kestrel::DisplayObjectRef createInstance() const override;
    void findAtlases(std::vector<kestrel::AtlasPtr>&) const override {}

    GameFieldResources& resources() const { return resources_; }
    int32_t kind() const { return kind_; }

private:
    GameFieldResources& resources_;
    int32_t kind_;
};

}  // namespace match3
