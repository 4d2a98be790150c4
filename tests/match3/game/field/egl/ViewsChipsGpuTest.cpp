// The chip views' golden images on llvmpipe: the board of every chip kind in every colour,
// level, type and state (tests/tools/level_fixtures.py, "views-chips"), loaded through the
// field harness over the board store with the camera on the whole board and the platform
// random source a fixed sequence, so that bubbles and particles repeat; the same board on a
// level that draws fish chips as bubbles; and the frames before and after the scripted
// pre-explosion of the horizontal alternate line, whose effects run and whose blast shoves the
// chips of its row. Compared with tests/data/views-chips/*.png; GEMVALE_WRITE_GOLDEN=1 writes
// them anew (look at them before committing).

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using testsupport::FieldHarness;

constexpr const char* Board = GEMVALE_TEST_DATA "/levels/views-chips.match3";
constexpr const char* Bubbles = GEMVALE_TEST_DATA "/levels/views-chips-bubbles.match3";
// The horizontal alternate line's cell on the board.
constexpr int32_t AltLineRow = 12;
constexpr int32_t AltLineColumn = 13;
constexpr int32_t BoardSize = 14;
// Particles and bubbles are shown after this many frames of 1/60 s.
constexpr int SettleFrames = 30;

class ViewsChipsGpuTest : public ::testing::Test {
protected:
    void load(const char* level) {
        harness.setStageSize(640, 640);
        harness.start();
        // The whole board: 14 rows of 14 cells.
        harness.camera().setMinFieldSize(BoardSize, BoardSize);
        // From the level on: the views draw their bubbles and particles from it.
        random.emplace(SequenceRandom::Golden(97));
        harness.loadLevel(level);
        for (int i = 0; i < SettleFrames; ++i)
            harness.step(1.0 / 60);
    }

    FieldHarness harness{FieldHarness::Gpu::Egl};
    std::optional<SequenceRandom> random;
};

TEST_F(ViewsChipsGpuTest, EveryChipKindInEveryColourLevelTypeAndState) {
    load(Board);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-chips/board"));
}

TEST_F(ViewsChipsGpuTest, FishChipsInBubbles) {
    load(Bubbles);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-chips/bubbles"));
}

TEST_F(ViewsChipsGpuTest, BeforeAndAfterAnAlternateLinePreExplosion) {
    load(Board);
    EngineCell* cell = harness.engine().field().getAnyCell(AltLineRow, AltLineColumn);
    ASSERT_NE(cell, nullptr);
    auto* line = dynamic_cast<AltLineChip*>(cell->currentChip);
    ASSERT_NE(line, nullptr) << "the fixture's horizontal alternate line moved";
    // Before, the board's own picture.
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-chips/board"));
    harness.field().onChipTriggersEventBegin(line, &ChipEvent::PreAltLineExplosion);
    harness.field().onChipTriggersEventEnd();
    for (int i = 0; i < 15; ++i)
        harness.step(1.0 / 60);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-chips/alt-line-after"));
}

}  // namespace
}  // namespace match3
