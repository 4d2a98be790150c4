#pragma once
// The magnets and their tracks. Track tiles are indexed by the mask (1 << a) + (1 << b) of the
// two sides a track piece joins, with the side bits right 0, bottom 1, left 2, top 3: 5 is the
// horizontal straight piece, 10 the vertical one, 3, 6, 9 and 12 the turns; the other masks
// stay empty. An effect whose template is not a particle effect leaves its member empty.

#include <array>
#include <cstdint>
#include <memory>

#include "display/atlas/ParticleEffectTemplate.h"
#include "display/tree/DisplayObject.h"
#include "match3/game/field/resources/IGameFieldResource.h"

namespace match3 {

class MagnetResources final : public IGameFieldResource {
public:
    static constexpr int32_t TrackMaskCount = 16;
    using ParticleEffectTemplatePtr = std::shared_ptr<const kestrel::ParticleEffectTemplate>;

    // The context is not used.
    void initialize(kestrel::ApplicationContext& context, ResourceBuilder& builder) override;

    kestrel::DisplayObjectRef magnetLeft;
    kestrel::DisplayObjectRef magnetRight;
    kestrel::DisplayObjectRef magnetUp;
    kestrel::DisplayObjectRef magnetDown;
    kestrel::DisplayObjectRef trackOpenSide;
    ParticleEffectTemplatePtr magnetIdleEffect;
    ParticleEffectTemplatePtr trackStraightEffect;
    ParticleEffectTemplatePtr trackTurnEffect;
    std::array<kestrel::DisplayObjectRef, TrackMaskCount> trackTiles;
};

}  // namespace match3
