#pragma once
// The display template of a lightning effect of one kind (0 normal, 1 alternate), drawing from
// the lightning frame lists of the field resources; it draws from no atlas of its own.
//
// First cut: every instance is a new empty display object; the lightning effect object comes
// with the lightning effect.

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

    kestrel::DisplayObjectRef createInstance() const override;
    void findAtlases(std::vector<kestrel::AtlasPtr>&) const override {}

    GameFieldResources& resources() const { return resources_; }
    int32_t kind() const { return kind_; }

private:
    GameFieldResources& resources_;
    int32_t kind_;
};

}  // namespace match3
