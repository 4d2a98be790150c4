// Magic box shots on a field whose upper left 5 x 5 cells are loaded: the chip's parabola
// frame by frame against tests/tools/field_mechanics_golden.py, the landing (the flying chip
// becomes the new chip's object, the old chip is eaten by the box), several shots in flight,
// a reset, reused engine shots, and the hits that find no flight.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match3/debug/CrashHandler.h"
#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/MagicChip.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/trigger/MagicBoxTrigger.h"
#include "match3/game/field/FieldTestWatches.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/ChipView.h"
#include "match3/game/field/trigger/MagicBoxFlightGolden.h"
#include "match3/game/field/trigger/MagicBoxTriggerManager.h"
#include "match3/game/field/trigger/MagicBoxTriggerObject.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {

using testing::AsciiBoard;
using testsupport::FieldHarness;
using testsupport::Gone;
using testsupport::ReportFailures;
using Lines = std::vector<std::string>;
using Flight = MagicBoxTriggerObject;

FieldHarness::OwnContent Content() {
    const std::vector<std::string> ids = {"MagicBox_Fly", "MagicBox_Hit", "ChipEatenByMagicBox",
                                          "ChipDestroyByHit"};
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(), testsupport::RecordingEffectsModule(ids), ""};
}

class MagicBoxTriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        CrashHandler::clear();
        harness.showCorner(board->engine, 5, 5);
    }
    void TearDown() override {
        field().reset();
        for (MagicBoxTrigger* shot : shots)
            shot->dispose();
        for (Chip* chip : chips)
            chip->dispose();
        field().engine = nullptr;
        CrashHandler::clear();
    }

    GameField& field() { return harness.field(); }
    MagicBoxTriggerManager& manager() { return field().magicBoxManager; }
    EngineCell& cell(int32_t row, int32_t column) { return *board->cell(row, column); }
    int32_t now() { return board->engine.timestamp(); }

    // A shot from the box's cell to the target arriving `ticks` from now, announced.
    MagicBoxTrigger* fire(int32_t fromRow, int32_t fromColumn, int32_t row, int32_t column,
                          int32_t ticks) {
        MagicBoxTrigger* shot =
            MagicBoxTrigger::Make(&cell(fromRow, fromColumn), &cell(row, column), now() + ticks);
        shots.push_back(shot);
        field().onMagicBoxSpawnsTrigger(nullptr, shot);
        return shot;
    }
    MagicChip* magicChip() {
        MagicChip* chip = MagicChip::Make(board->field, board->engine.colors().getMagicColor());
        chips.push_back(chip);
        return chip;
    }
    ChipObject* flyingChip(size_t index = 0) { return manager().triggers().at(index)->flyingChip; }
    Lines takeEffects() { return harness.takeRecordedEffects(); }

    FieldHarness harness{Content()};
    // Row 5 and column 5 stay unloaded.
    std::unique_ptr<AsciiBoard> board = std::make_unique<AsciiBoard>(FieldHarness::DiagonalBoard);
    std::vector<MagicBoxTrigger*> shots;
    std::vector<Chip*> chips;
};

TEST(MagicBoxFlightTest, TheParabolaFollowsTheGoldenFrames) {
    for (const flight_golden::Frame& f : flight_golden::Frames) {
        SCOPED_TRACE(std::to_string(f.begin) + " " + std::to_string(f.end) + " at " +
                     std::to_string(f.now));
        const double t = Flight::Fraction(f.begin, f.end, f.now);
        EXPECT_DOUBLE_EQ(t, f.t);
        const Flight::Point at =
            Flight::PositionAt({f.boxColumn * 114.0, f.boxRow * 114.0},
                               {f.targetColumn * 114.0, f.targetRow * 114.0}, t);
        EXPECT_DOUBLE_EQ(at.x, f.x);
        EXPECT_DOUBLE_EQ(at.y, f.y);
    }
    // Along a row the chip rises 312.5 px above the line at mid flight, and lands exactly.
    const Flight::Point mid = Flight::PositionAt({0, 228}, {456, 228}, 0.5);
    EXPECT_DOUBLE_EQ(mid.y, 228 - 312.5);
    const Flight::Point end = Flight::PositionAt({114, 570}, {456, 114}, 1);
    EXPECT_EQ(end.x, 456);
    EXPECT_EQ(end.y, 114);
}

TEST_F(MagicBoxTriggerTest, AShotFliesAMagicLookRaisedAboveTheBoardWithoutAnEngineChip) {
    const uint32_t made = kestrel::FreeList<MagicChip>::Shared().idleCount();
    const uint64_t takes = kestrel::FreeListSlots::takeCount();
    fire(4, 1, 0, 4, 6000);
    // The flying chip is a picture: no engine chip went through the pools for it.
    EXPECT_EQ(kestrel::FreeList<MagicChip>::Shared().idleCount(), made);
    bool engineChipTaken = false;
    kestrel::FreeList<MagicChip>::Shared().takenSince(takes,
                                                      [&](MagicChip*) { engineChipTaken = true; });
    EXPECT_FALSE(engineChipTaken);
    ChipObject* chip = flyingChip();
    ASSERT_NE(chip, nullptr);
    ASSERT_NE(chip->view(), nullptr);
    EXPECT_EQ(chip->view()->getColor(), board->engine.colors().getMagicColor()->visualColor);
    EXPECT_TRUE(chip->view()->elevated());
    EXPECT_DOUBLE_EQ(chip->x(), 114);
    EXPECT_DOUBLE_EQ(chip->y(), 456);
    EXPECT_EQ(takeEffects(), (Lines{"MagicBox_Fly(0.6)"}));
    // The engine does not move on: the chip stays at its start, whatever the frame time.
    field().update(0.25);
    EXPECT_DOUBLE_EQ(chip->x(), 114);
    EXPECT_DOUBLE_EQ(chip->y(), 456);
}

TEST_F(MagicBoxTriggerTest, AShotArrivingNoLaterThanItStartsStandsOnItsTarget) {
    fire(4, 0, 1, 3, 0);
    fire(4, 0, 2, 2, -500);
    field().update(0);
    EXPECT_DOUBLE_EQ(flyingChip(0)->x(), 3 * 114.0);
    EXPECT_DOUBLE_EQ(flyingChip(0)->y(), 1 * 114.0);
    EXPECT_DOUBLE_EQ(flyingChip(1)->x(), 2 * 114.0);
    EXPECT_DOUBLE_EQ(flyingChip(1)->y(), 2 * 114.0);
}

TEST_F(MagicBoxTriggerTest, ThreeShotsLandOneByOneEachBecomingItsNewChip) {
    field().onMagicBoxTriggerBegin(nullptr);
    MagicBoxTrigger* a = fire(4, 4, 0, 0, 3000);
    MagicBoxTrigger* b = fire(4, 4, 1, 2, 4000);
    MagicBoxTrigger* c = fire(4, 4, 3, 1, 5000);
    field().onMagicBoxTriggerEnd(nullptr);
    ASSERT_EQ(manager().triggers().size(), 3u);
    ChipObject* flying[] = {flyingChip(0), flyingChip(1), flyingChip(2)};
    takeEffects();

    // b lands first, into an occupied cell: the old chip is eaten by the box.
    Chip* old = cell(1, 2).currentChip;
    ChipObject* oldObject = field().cells().getObjectMapping(*old);
    ASSERT_NE(oldObject, nullptr);
    MagicChip* newB = magicChip();
    field().onMagicBoxTriggerHit(b, &cell(1, 2), old, newB);
    EXPECT_EQ(field().cells().getObjectMapping(*newB), flying[1]);
    EXPECT_EQ(field().cells().getObjectMapping(*old), nullptr);
    EXPECT_FALSE(flying[1]->view()->elevated());
    EXPECT_DOUBLE_EQ(flying[1]->x(), 2 * 114.0);
    EXPECT_DOUBLE_EQ(flying[1]->y(), 1 * 114.0);
    EXPECT_EQ(takeEffects(), (Lines{"ChipEatenByMagicBox()", "MagicBox_Hit()"}));
    ASSERT_EQ(manager().triggers().size(), 2u);
    EXPECT_TRUE(manager().triggers()[0]->follows(a));
    EXPECT_TRUE(manager().triggers()[1]->follows(c));

    // a and c into empty cells: no chip-destroyed reaction.
    MagicChip* newA = magicChip();
    MagicChip* newC = magicChip();
    field().onMagicBoxTriggerHit(c, &cell(3, 1), nullptr, newC);
    field().onMagicBoxTriggerHit(a, &cell(0, 0), nullptr, newA);
    EXPECT_EQ(field().cells().getObjectMapping(*newC), flying[2]);
    EXPECT_EQ(field().cells().getObjectMapping(*newA), flying[0]);
    EXPECT_EQ(takeEffects(), (Lines{"MagicBox_Hit()", "MagicBox_Hit()"}));
    EXPECT_TRUE(manager().triggers().empty());
    // The landed chips belong to the field now: the old chip's object goes after its death.
    Gone oldGone(*oldObject);
    for (int i = 0; i < 10; ++i)
        field().update(0.05);
    EXPECT_TRUE(oldGone.gone());
    EXPECT_TRUE(field().hasObject(*flying[1]));
}

TEST_F(MagicBoxTriggerTest, AResetRemovesTheChipsInFlightAndTheirHitsFindNoFlight) {
    MagicBoxTrigger* a = fire(4, 4, 0, 0, 3000);
    fire(4, 4, 1, 1, 3000);
    Gone first(*flyingChip(0));
    Gone second(*flyingChip(1));
    field().reset();
    EXPECT_TRUE(first.gone());
    EXPECT_TRUE(second.gone());
    EXPECT_TRUE(manager().triggers().empty());
    // Nothing is loaded after the reset: the hit shows nothing and fails nothing.
    testing_support::LogCapture capture;
    const size_t objects = field().objectCount();
    field().onMagicBoxTriggerHit(a, &cell(0, 0), nullptr, magicChip());
    EXPECT_EQ(field().objectCount(), objects);
    EXPECT_TRUE(ReportFailures(capture).empty());
}

TEST_F(MagicBoxTriggerTest, AReusedEngineShotGetsANewFlightAndNeverLandsAnOldOne) {
    MagicBoxTrigger* shot = fire(4, 4, 0, 0, 3000);
    ChipObject* firstChip = flyingChip();
    field().onMagicBoxTriggerHit(shot, &cell(0, 0), nullptr, magicChip());
    EXPECT_TRUE(manager().triggers().empty());
    // The engine gives the shot back and takes it again for the next volley.
    shots.pop_back();
    shot->dispose();
    MagicBoxTrigger* again = fire(4, 4, 2, 3, 3000);
    ASSERT_EQ(again, shot) << "the pool hands the same shot out again";
    ASSERT_EQ(manager().triggers().size(), 1u);
    EXPECT_NE(flyingChip(), firstChip);
    EXPECT_TRUE(manager().triggers()[0]->follows(again));

    // A flight whose shot went back to the pool unreported is not the reused shot's flight.
    shots.pop_back();
    again->dispose();
    MagicBoxTrigger* third = MagicBoxTrigger::Make(&cell(4, 4), &cell(2, 3), now() + 3000);
    shots.push_back(third);
    ASSERT_EQ(third, shot);
    ChipObject* stale = flyingChip();
    MagicChip* newChip = magicChip();
    field().onMagicBoxTriggerHit(third, &cell(2, 3), cell(2, 3).currentChip, newChip);
    ASSERT_EQ(manager().triggers().size(), 1u);
    EXPECT_EQ(flyingChip(), stale);
    EXPECT_NE(field().cells().getObjectMapping(*newChip), stale);
}

// A shot fired before the board was loaded has no flight: the old chip still leaves as
// eaten by the box (its object unmapped, not left on a chip the engine disposes) and the
// new chip gets its object at the cell.
TEST_F(MagicBoxTriggerTest, AHitWithoutAFlightSwapsTheChipsObjectsAtTheCell) {
    MagicBoxTrigger* shot = MagicBoxTrigger::Make(&cell(4, 4), &cell(2, 1), now());
    shots.push_back(shot);
    Chip* old = cell(2, 1).currentChip;
    ChipObject* oldObject = field().cells().getObjectMapping(*old);
    ASSERT_NE(oldObject, nullptr);
    MagicChip* newChip = magicChip();
    field().onMagicBoxTriggerHit(shot, &cell(2, 1), old, newChip);
    EXPECT_EQ(field().cells().getObjectMapping(*old), nullptr);
    ChipObject* made = field().cells().getObjectMapping(*newChip);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, oldObject);
    EXPECT_DOUBLE_EQ(made->x(), 1 * 114.0);
    EXPECT_DOUBLE_EQ(made->y(), 2 * 114.0);
    EXPECT_EQ(takeEffects(), (Lines{"ChipEatenByMagicBox()"}));
    // Out of view nothing is made.
    MagicChip* hidden = magicChip();
    field().onMagicBoxTriggerHit(shot, &cell(5, 5), nullptr, hidden);
    EXPECT_EQ(field().cells().getObjectMapping(*hidden), nullptr);
}

TEST_F(MagicBoxTriggerTest, ALandingOnAChipThatHasAnObjectIsRefusedAndItsChipRemoved) {
    testing_support::LogCapture capture;
    MagicBoxTrigger* shot = fire(4, 4, 2, 2, 1000);
    Gone flying(*flyingChip());
    // The target's own chip already has an object.
    Chip* taken = cell(2, 2).currentChip;
    field().onMagicBoxTriggerHit(shot, &cell(2, 2), nullptr, taken);
    EXPECT_TRUE(flying.gone());
    EXPECT_TRUE(manager().triggers().empty());
    ASSERT_EQ(ReportFailures(capture).size(), 1u);
    EXPECT_NE(ReportFailures(capture)[0].find(
                  "onMagicBoxTriggerHit failed: cannot adopt chip object: a mapping already "
                  "exists"),
              std::string::npos);
}

}  // namespace
}  // namespace match3
