// The ground fixture levels played through the field: the ground kinds are made and drawn, and
// the bad one (a belt whose two directions are equal) plays and draws without failing.
#include <gtest/gtest.h>

#include <string>

#include "match3/game/field/GameField.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

TEST(GroundLevelTest, TheGroundLevelsLoadAndDraw) {
    for (const char* level : {"views-ground", "views-ground-bad"}) {
        SCOPED_TRACE(level);
        testsupport::FieldHarness harness;
        harness.start();
        harness.loadGame(std::string(GEMVALE_TEST_DATA "/levels/") + level + ".match3");
        for (int frame = 0; frame < 3; ++frame)
            harness.step(1.0 / 60);
        harness.draw(0, 0);
        GameField& field = harness.field();
        EXPECT_GT(field.goldenTiles.tiledCount(), 0u);
        EXPECT_GT(field.iceTiles.tiledCount(), 0u);
        EXPECT_GT(field.plates.plateTiles.nodeCount(), 0u);
        EXPECT_GT(field.plates.triplePlateTiles.nodeCount(), 0u);
        EXPECT_GT(field.plates.plateSolidTiles.nodeCount(), 0u);
    }
}

}  // namespace
}  // namespace match3
