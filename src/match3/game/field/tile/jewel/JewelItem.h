#pragma once
// One jewel of a jewel box: its slot, its jewel and shadow effect objects (hanging on the box's
// view), the container inside the jewel object with the jewel picture in the current colour,
// and the previous picture while a recolour fades (0.2 s, the new picture fading in above the
// old one, which stays opaque). The small box's record shakes its way.

#include <cstdint>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/effect/EffectHandle.h"

namespace match3 {

class CoverJewelBoxObjectBase;
class CoverJewelBoxPiece;
class GameField;

class JewelItem {
public:
    static constexpr double FadeTime = 0.2;

    virtual ~JewelItem() = default;

    // The fade of a recolour.
    void update(double dt);
    // Starts a fade to the picture, which the record takes; a fade still running loses its
    // older picture.
    void fadeTo(kestrel::DisplayObjectRef picture);
    // Both objects run their shake effects (slot + 1, 0), "_1" and "_2" in turn.
    virtual void shake();
    // Back to the state of a record not yet made; the objects are the box's to remove.
    void clear();

    CoverJewelBoxObjectBase* owner = nullptr;
    int32_t index = 0;
    GameField* field = nullptr;
    CoverJewelBoxPiece* piece = nullptr;
    EffectHandle jewel;
    EffectHandle shadow;
    kestrel::DisplayObjectRef jewelContainer;
    kestrel::DisplayObjectRef jewelCurrent;
    kestrel::DisplayObjectRef jewelFading;
    double fadeTime = 0;
    bool shaken = false;
};

// The small box's jewel: slots 3 to 6 shake as the big box's do, with (slot - 2, 0); the top
// slots 0 to 2 always run "CoverJewelSmall_shake_top_jewel" and do not alternate.
class JewelSmallItem final : public JewelItem {
public:
    void shake() override;
};

}  // namespace match3
