#pragma once
// The bush pictures of a match screen, a resource group of the field resources: one shared
// picture per level, "CoverBush_1" to "CoverBush_5" (the missing-object picture with the
// builder's warning where a symbol is missing).

#include <array>
#include <cstdint>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/resources/IGameFieldResource.h"

namespace match3 {

class BushResources final : public IGameFieldResource {
public:
    static constexpr int32_t PictureCount = 5;

    void initialize(kestrel::ApplicationContext& context, ResourceBuilder& builder) override;

    // The picture of a level: number level + 1, the level limited to 0 to 4.
    kestrel::DisplayObject* pictureFor(int32_t level) const;

    std::array<kestrel::DisplayObjectRef, PictureCount> pictures;
};

}  // namespace match3
