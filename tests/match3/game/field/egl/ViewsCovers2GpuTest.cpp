// The layered covers on llvmpipe: cages of 0 to 5 bars, bushes and coloured stones of every
// level and colour, chests, banks of 1 to 4 coins with their labels, magic boxes and a snake
// (tests/tools/level_fixtures.py, "views-covers2"), played through the field harness over the
// board store with the camera on the whole board; frames after the last coin of a bank, a
// stripe lit on the snake, and a magic box closing, shut and opening again through the "lid"
// tags of the store's lid effects (tests/tools/field_store_layered.py). Then the butterflies, the
// receivers and a cage whose other pieces draw nothing ("views-covers3"), the butterflies'
// links and ground with their pictures hidden, and those after a linked butterfly is destroyed
// and its neighbour revalidated.
// Compared with tests/data/views-covers2/*.png and tests/data/views-covers3/*.png;
// GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them before committing).

#include <gtest/gtest.h>

#include <optional>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/field/cover/CoverMagicBox.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/cover/ButterflyObject.h"
#include "match3/game/field/cover/SnakePieceObject.h"
#include "match3/game/field/tile/chest/BankObject.h"
#include "match3/game/field/tile/magicbox/MagicBoxObject.h"
#include "match3/level/cover/CoverLayer.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"
#include "support/SettledBoardCheck.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using testsupport::FieldHarness;

constexpr int SettleFrames = 30;

class LayeredCoversGpuTest : public ::testing::Test {
protected:
    void load(const char* level, int32_t size) {
        harness.setStageSize(640, 640);
        harness.start();
        harness.camera().setMinFieldSize(size, size);
        random.emplace(SequenceRandom::Golden(62));
        harness.loadGame(level);
        settle(SettleFrames);
        // Each chip the frames show stands at its cell.
        EXPECT_EQ(testsupport::SettledBoardFaults(harness.field()), std::vector<std::string>{});
    }
    void settle(int frames) {
        for (int i = 0; i < frames; ++i)
            harness.step(1.0 / 60);
    }
    Cover* coverAt(int32_t row, int32_t column, int32_t layer) {
        EngineCell* cell = harness.field().cells().getVisibleCell(row, column);
        return cell != nullptr ? cell->covers.find(layer) : nullptr;
    }
    template <class Kind>
    Kind* objectAt(int32_t row, int32_t column, int32_t layer) {
        Cover* cover = coverAt(row, column, layer);
        return cover != nullptr
                   ? dynamic_cast<Kind*>(harness.field().cells().getObjectMapping(*cover))
                   : nullptr;
    }

    FieldHarness harness{FieldHarness::Gpu::Egl};
    std::optional<SequenceRandom> random;
};

class ViewsCovers2GpuTest : public LayeredCoversGpuTest {
protected:
    void SetUp() override { load(GEMVALE_TEST_DATA "/levels/views-covers2.match3", 12); }
};

TEST_F(ViewsCovers2GpuTest, EveryLayeredCoverOnTheBoard) {
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-covers2/board"));
}

// The bank of one coin at (8, 4) takes it: its label shows 0 in front of every effect.
TEST_F(ViewsCovers2GpuTest, ABankFedItsLastCoinShowsZeroInFrontOfTheEffects) {
    auto* cover = dynamic_cast<CoverBank*>(coverAt(8, 4, CoverLayer::Chest));
    ASSERT_NE(cover, nullptr);
    ASSERT_EQ(cover->level, 1);
    cover->level = 0;
    harness.field().onCoverBankLevelDecreases(cover);
    auto* bank = objectAt<BankObject>(8, 4, CoverLayer::Chest);
    ASSERT_NE(bank, nullptr);
    EXPECT_TRUE(bank->labelDestroyed());
    EXPECT_EQ(bank->labelText(), "0");
    settle(SettleFrames);
    EXPECT_TRUE(
        testsupport::MatchesFieldGolden(harness.drawView(), "views-covers2/bank-last-coin"));
}

TEST_F(ViewsCovers2GpuTest, ASnakeLightingAStripeShowsItOnItsBody) {
    auto* body = objectAt<SnakePieceObject>(11, 1, CoverLayer::Snake);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->onLightUp(1), nullptr);
    settle(SettleFrames);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-covers2/snake-stripe"));
}

// The box at (9, 1) turns inactive: its lid comes up in front, then the box shuts; turned
// active again it opens and shows its hits once more.
TEST_F(ViewsCovers2GpuTest, AMagicBoxClosesAndOpensThroughItsLidTags) {
    auto* cover = dynamic_cast<CoverMagicBox*>(coverAt(9, 1, CoverLayer::MagicBox));
    ASSERT_NE(cover, nullptr);
    auto* box = objectAt<MagicBoxObject>(9, 1, CoverLayer::MagicBox);
    ASSERT_NE(box, nullptr);
    Field& board = harness.field().engine->field();
    if (!cover->isActive()) {
        cover->setActive(board, true);
        settle(SettleFrames);
    }
    ASSERT_EQ(box->displayState(), MagicBoxObject::DisplayStateNormal);
    cover->setActive(board, false);
    ASSERT_EQ(box->displayState(), MagicBoxObject::DisplayStateClosing);
    settle(18);
    EXPECT_TRUE(
        testsupport::MatchesFieldGolden(harness.drawView(), "views-covers2/magicbox-closing"));
    settle(SettleFrames);
    // Shut: the lid and the front face stay hidden through the frames.
    EXPECT_EQ(box->displayState(), MagicBoxObject::DisplayStateClosed);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-covers2/magicbox-shut"));
    cover->setActive(board, true);
    EXPECT_EQ(box->displayState(), MagicBoxObject::DisplayStateOpening);
    settle(SettleFrames);
    EXPECT_EQ(box->displayState(), MagicBoxObject::DisplayStateNormal);
    EXPECT_TRUE(
        testsupport::MatchesFieldGolden(harness.drawView(), "views-covers2/magicbox-opened"));
}

class ViewsCovers3GpuTest : public LayeredCoversGpuTest {
protected:
    void SetUp() override { load(GEMVALE_TEST_DATA "/levels/views-covers3.match3", 8); }
    void hideButterflies() {
        int hidden = 0;
        for (int32_t r = 0; r < 8; ++r) {
            for (int32_t c = 0; c < 8; ++c) {
                if (auto* butterfly = objectAt<ButterflyObject>(r, c, CoverLayer::Butterfly)) {
                    butterfly->notifyTag(ButterflyObject::ConnectorTag, "hide");
                    ++hidden;
                }
            }
        }
        EXPECT_EQ(hidden, 17);
    }
};

TEST_F(ViewsCovers3GpuTest, ButterfliesReceiversAndPlaceholdersOnTheBoard) {
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-covers3/board"));
}

// The store's butterflies cover their whole cells; with their pictures hidden through the
// "connector" tag the links over the coloured ground show.
TEST_F(ViewsCovers3GpuTest, TheLinksAndGroundShowUnderHiddenButterflies) {
    hideButterflies();
    settle(1);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-covers3/links"));
}

// The butterfly at (1, 0) is destroyed but still on the board: once the cells are revalidated
// (0, 0) no longer links down to it and shows only its link to the right (the store's links
// fill the cell, so the downward one hid it); its own link to the right stays.
TEST_F(ViewsCovers3GpuTest, ADestroyedButterflyLosesItsLinksOnceRevalidated) {
    hideButterflies();
    Cover* cover = coverAt(1, 0, CoverLayer::Butterfly);
    ASSERT_NE(cover, nullptr);
    cover->destroyTimestamp = harness.field().clock().lastTimestamp;
    for (int32_t row = 0; row < 2; ++row)
        harness.field().cells().updateCellTile(row, 0);
    settle(SettleFrames);
    EXPECT_TRUE(
        testsupport::MatchesFieldGolden(harness.drawView(), "views-covers3/butterfly-gone"));
}

}  // namespace
}  // namespace match3
