// The moving mechanisms' golden images on llvmpipe, on the mechanisms board
// (tests/tools/views_mechanisms_board.py, "views-mechanisms-shown": the magnets facing the four
// sides over the six track pieces and the piece with equal sides, and the bear's road in a row
// above them) played through the field harness over the board store with the camera on the
// whole board and the platform random source a fixed sequence. Traps are placed and the dig
// marker is installed the way level scripts do it, through the engine. Shown: the board with
// the trap pointer on the bear's road ahead of it; the pointer passed on to the trap at the
// road's end, turned back along the road, once the near one is taken away; dig markers on the
// four sides of a zone before, during and after a move to the next zone; and a marker on the
// board's top edge with the camera clipping, drawn whole in the player's field and cut at the
// board in the opponent's. Compared with tests/data/views-mechanisms/*.png;
// GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them before committing).

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "display/atlas/DisplayCollection.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/decor/Decor.h"
#include "match3/engine/field/decor/DecorSet.h"
#include "match3/engine/field/decor/DigMarker.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/decor/DecorObjectSet.h"
#include "match3/game/field/decor/DigMarkerObject.h"
#include "match3/game/field/mechanics/MechanicsReports.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/magnet/MagnetObject.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"
#include "support/SettledBoardCheck.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using testsupport::FieldHarness;

constexpr const char* Board = GEMVALE_TEST_DATA "/levels/views-mechanisms-shown.match3";
constexpr int32_t BoardRows = 9;
constexpr int32_t BoardColumns = 8;
constexpr int32_t RoadRow = -1;
constexpr double Frame = 1.0 / 60;

void Settle(FieldHarness& harness, double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += Frame)
        harness.step(Frame);
}

void Start(FieldHarness& harness, std::optional<SequenceRandom>& random) {
    harness.setStageSize(640, 640);
    harness.start();
    harness.camera().setMinFieldSize(BoardRows, BoardColumns);
    random.emplace(SequenceRandom::Golden(61));
    harness.loadGame(Board);
    Settle(harness, 0.5);
    // Each chip the frames show stands at its cell.
    EXPECT_EQ(testsupport::SettledBoardFaults(harness.field()), std::vector<std::string>{});
}

class ViewsMechanismsGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        Start(harness, random);
        // The store's pointer effect is a round puff of particles, whose turn would not show:
        // the store's belt arrow stands in for it.
        harness.resources().trapPointerEffect =
            harness.context().display()->findTemplate("GameField.BeltArrow");
        ASSERT_NE(harness.resources().trapPointerEffect, nullptr);
    }
    void TearDown() override {
        for (Decor* decor : decors)
            decor->removeRef();
    }
    Field& board() { return harness.engine().field(); }
    Decor* placeTrap(int32_t row, int32_t column) {
        Decor* decor = Decor::Make(DecorType::TrapPointer, row, column);
        decor->addRef();
        decors.push_back(decor);
        board().decor().add(board(), decor);
        return decor;
    }
    const Side* magnetSide(int32_t row, int32_t column) {
        EngineCell* cell = board().getAnyCell(row, column);
        const Cover* cover = cell ? cell->covers.find(CoverLayer::Magnet) : nullptr;
        auto* magnet =
            cover ? dynamic_cast<MagnetObject*>(harness.field().cells().getObjectMapping(*cover))
                  : nullptr;
        return magnet ? magnet->side() : nullptr;
    }

    FieldHarness harness{FieldHarness::Gpu::Egl};
    std::optional<SequenceRandom> random;
    std::vector<Decor*> decors;
};

TEST_F(ViewsMechanismsGpuTest, MagnetsTracksAndTheTrapPointerAheadOfTheBear) {
    // What the image is said to show.
    EXPECT_EQ(magnetSide(0, 0), &Side::Right);
    EXPECT_EQ(magnetSide(1, 4), &Side::Left);
    EXPECT_EQ(magnetSide(4, 0), &Side::Top);
    EXPECT_EQ(magnetSide(3, 6), &Side::Bottom);
    // The far one at the road's end, where the road only leads back.
    placeTrap(RoadRow, BoardColumns - 1);
    Decor* near = placeTrap(RoadRow, 2);
    DecorObjectSet& traps = harness.field().decorSet;
    ASSERT_EQ(traps.activeTrap(), traps.trapOf(*near));
    ASSERT_NE(traps.activeTrap()->object(), nullptr);
    Settle(harness, 0.5);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-mechanisms/board"));

    // The script takes the near trap away: its pointer hides and the far trap's shows.
    board().decor().remove(board(), near);
    ASSERT_EQ(traps.activeTrap(), traps.trapOf(*decors[0]));
    ASSERT_NE(traps.activeTrap()->object(), nullptr);
    EXPECT_DOUBLE_EQ(traps.activeTrap()->object()->containerTransform()->angle.base(), 180);
    Settle(harness, 0.5);
    EXPECT_TRUE(
        testsupport::MatchesFieldGolden(harness.drawView(), "views-mechanisms/trap-removed"));
}

TEST_F(ViewsMechanismsGpuTest, DigMarkersOnFourSidesBeforeDuringAndAfterAMove) {
    std::vector<DigMarkerObject*> markers;
    for (const Side* side : {&Side::Top, &Side::Right, &Side::Bottom, &Side::Left}) {
        DigMarkerObject* marker = DigMarkerObject::Make(2, 2, 3, 3, *side);
        harness.field().addObject(*marker);
        markers.push_back(marker);
    }
    Settle(harness, 0.25);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-mechanisms/dig-before"));
    for (DigMarkerObject* marker : markers)
        marker->advance(3, 3, 4, 4);
    // Past the wind-up, on the way.
    Settle(harness, 0.45);
    for (DigMarkerObject* marker : markers)
        EXPECT_EQ(marker->motion().phase, DigMarkerObject::MovePhaseForward);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-mechanisms/dig-during"));
    Settle(harness, 2.5);
    for (DigMarkerObject* marker : markers)
        EXPECT_EQ(marker->motion().phase, DigMarkerObject::MovePhaseIdle);
    EXPECT_TRUE(testsupport::MatchesFieldGolden(harness.drawView(), "views-mechanisms/dig-after"));
}

// The marker on the board's top side reaches out of the board: the player's field draws it whole
// over the clip, the opponent's cuts it at the board like everything else.
TEST(ViewsMechanismsClipGpuTest, TheMarkerOutsideTheClippedBoardShowsOnlyInThePlayersField) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    for (bool primary : {true, false}) {
        SCOPED_TRACE(primary);
        FieldHarness harness{FieldHarness::Gpu::Egl, primary};
        std::optional<SequenceRandom> random;
        Start(harness, random);
        harness.camera().setClipping(true);
        harness.camera().validate();
        Field& board = harness.engine().field();
        board.dig_marker().install(board, EngineZone::Make(1, RoadRow, 6, RoadRow + 1), Side::Top);
        ASSERT_NE(harness.field().handlers().mechanics().digMarkerObject, nullptr);
        Settle(harness, 2.5);
        ASSERT_TRUE(harness.field().content().isClipping());
        EXPECT_TRUE(testsupport::MatchesFieldGolden(
            harness.drawView(),
            primary ? "views-mechanisms/clipped-player" : "views-mechanisms/clipped-opponent"));
    }
}

}  // namespace
}  // namespace match3
