#pragma once
// The coloured stone pictures of a match screen, a resource group of the field resources:
// three shared pictures per exact colour, "ColoredStone_" + colour name + "_" + 1 to 3 (the
// missing-object picture with the builder's warning where a symbol is missing).

#include <array>
#include <cstdint>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/resources/IGameFieldResource.h"
#include "match3/level/Color.h"

namespace match3 {

class ColoredStoneResources final : public IGameFieldResource {
public:
    static constexpr int32_t PictureCount = 3;

    void initialize(kestrel::ApplicationContext& context, ResourceBuilder& builder) override;

    // The picture of a level: number level + 1 of the colour, the level limited to 0 to 2;
    // null for a colour that is not exact (or none).
    kestrel::DisplayObject* pictureFor(const Color* color, int32_t level) const;

    std::array<std::array<kestrel::DisplayObjectRef, PictureCount>, Color::COLORS_EXACT_COUNT>
        pictures;
};

}  // namespace match3
