// The colour locks that singularities leave behind and the field's reset: a match lock
// whose end is dropped with the turn's queue gives its count back without marking the
// board for a rescan that would outlive the turn, and the reset clears the wave count.

#include <gtest/gtest.h>

#include "match3/engine/event/EventQueue.h"
#include "match3/engine/field/chip/ChipRig.h"

namespace match3::testing {
namespace {

TEST(ColorLockDropTest, ADroppedMatchUnlockGivesBackItsCountAndTouchesNoCell) {
    ChipRig rig(2, 2);
    rig.field.lockMatchesForColor(0b101, 5000);
    ASSERT_EQ(rig.field.getLockedMatchMask(), 0b101);
    rig.engine.queue().drop(rig.engine);
    EXPECT_EQ(rig.field.getLockedMatchMask(), 0) << "no colour stays locked past the turn";
    for (EngineCell* cell : rig.field.activeCells)
        EXPECT_FALSE(cell->touched) << cell->row << "," << cell->column;
}

TEST(ColorLockDropTest, TheResetClearsTheCountOfSpawnedWaves) {
    ChipRig rig(1, 1);
    for (int32_t i = 0; i < 4; ++i)
        rig.field.countWaveSpawned();
    rig.field.reset();
    EXPECT_EQ(rig.field.getWavesSpawnedCount(), 0);
}

}  // namespace
}  // namespace match3::testing
