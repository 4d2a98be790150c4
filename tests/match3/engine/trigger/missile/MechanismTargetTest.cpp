// The missile search asks a dog and a magnet whether the missiles already aimed at the cells
// of their chains and paths cover their levels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/field/cover/CoverDog.h"
#include "match3/engine/field/cover/CoverMagnet.h"
#include "match3/engine/field/cover/CoverSausage.h"
#include "match3/engine/trigger/missile/EvaluationStack.h"
#include "match3/engine/trigger/missile/MissileScanRig.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

// The layer text of a target that needs no further missile: INT32_MAX levels and the unbreakable
// bit. It is compared whole with the front layer of a cell.
const std::string Overtargeted =
    "2147483647 c" + std::to_string(EvaluationStack::ContentUnbreakable) + " b-64";

// Two sausages in a row lead right to the dog at (0,2). A missile on one link leaves the other
// uncovered, so the dog stays a target until both cells are locked. The locks lie on the links,
// not on the dog.
TEST(MechanismTargetTest, ADogIsOvertargetedOnceEveryLiveLinkOfItsChainsHasAMissile) {
    MissileScanRig rig(1, 3);
    for (int32_t c = 0; c < 2; ++c)
        rig.cell(0, c).putCover(rig.field, CoverSausage::Make(rig.field, &Side::Right));
    rig.cell(0, 2).putCover(rig.field, CoverDog::Make(rig.field));
    rig.lock(0, 0);
    rig.scan();
    EXPECT_NE(rig.layers(0, 2).front(), Overtargeted);
    rig.lock(0, 1);
    rig.scan();
    EXPECT_EQ(rig.layers(0, 2).front(), Overtargeted);
}

// The magnets at both ends face each other over a single track. The lock is on the right one and
// the answer is read at the left, so the pair shares its missiles.
TEST(MechanismTargetTest, AMagnetCountsTheMissilesOnItsFacingMagnetAgainstItsTracks) {
    MissileScanRig rig(1, 3);
    rig.cell(0, 0).putCover(rig.field, CoverMagnet::Make(rig.field, &Side::Right));
    rig.cell(0, 1).putCover(rig.field, CoverTrack::Make(rig.field, &Side::Left, &Side::Right));
    rig.cell(0, 2).putCover(rig.field, CoverMagnet::Make(rig.field, &Side::Left));
    rig.scan();
    EXPECT_NE(rig.layers(0, 0).front(), Overtargeted);
    rig.lock(0, 2);
    rig.scan();
    EXPECT_EQ(rig.layers(0, 0).front(), Overtargeted) << "one track, one missile on the pair";
}

}  // namespace
