#pragma once
// The field of the moving effects, as tests/tools/field_store.py describes it beside the
// golden frames of tests/data/field-frames.txt: four objects on the chip layer, in add order.
// "a" (a sprite field object at cell 0, 0) runs Bounce, "b" (one at cell 0, 1) runs Fade, "c"
// (a sprite object at cell 1, 0) runs Attach, and "d" (a sprite object) rides on c's container
// at (57, 0) of its space until 0.25 s, when it is cut loose and runs Detach. Frames are read
// at 0, 0.25 (before the cut) and 0.5 s, stepping by 0.05 s.

#include <gtest/gtest.h>

#include <initializer_list>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/object/SpriteFieldObject.h"
#include "match3/game/field/object/SpriteObject.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/FieldHarness.h"

namespace match3::testsupport {

class MovingEffectsScene {
public:
    static constexpr double Step = 0.05;

    // The pictures of a, b, c and d.
    MovingEffectsScene(FieldHarness& harness, const kestrel::DisplayObjectRef (&pictures)[4])
        : harness_(harness) {
        GameField& field = harness.field();
        bouncing = SpriteFieldObject::Make(pictures[0].get(), SortLayer::Chip);
        fading = SpriteFieldObject::Make(pictures[1].get(), SortLayer::Chip);
        carrier = SpriteObject::Make(pictures[2].get(), SortLayer::Chip);
        rider = SpriteObject::Make(pictures[3].get(), SortLayer::Chip);
        bouncing->placeAtCellPosition(0, 0);
        fading->placeAtCellPosition(0, 1);
        carrier->placeAtCellPosition(1, 0);
        for (FieldObject* object :
             std::initializer_list<FieldObject*>{bouncing, fading, carrier, rider})
            field.addObject(*object);
        rider->attachToObject(*carrier, BaseFieldObject::ATTACH_TO_CONTAINER);
        rider->placeAtPosition(57, 0);
        EXPECT_NE(bouncing->runFXWithContainer("Bounce"), nullptr);
        EXPECT_NE(fading->runFX("Fade"), nullptr);
        EXPECT_NE(carrier->runFXWithContainer("Attach"), nullptr);
        harness.step(0);
    }

    // From the frame at 0 s to the one at 0.25 s.
    void toQuarter() { harness_.run(0.25, Step); }
    // From the frame at 0.25 s to the one at 0.5 s: the rider is cut loose first.
    void toHalf() {
        rider->detach();
        EXPECT_NE(rider->runFXWithContainer("Detach"), nullptr);
        harness_.run(0.25, Step);
    }

    SpriteFieldObject* bouncing;
    SpriteFieldObject* fading;
    SpriteObject* carrier;
    SpriteObject* rider;

private:
    FieldHarness& harness_;
};

}  // namespace match3::testsupport
