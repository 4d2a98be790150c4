// Magnets and tracks on a field: the move effect each new side runs, the "#side" tag, the two
// points of a collect each way, the open ends of a track piece and the latch of the next piece
// when a magnet enters one.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "lua/LuaState.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverMagnet.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/dog/DogObject.h"
#include "match3/game/field/tile/magnet/MagnetObject.h"
#include "match3/game/field/tile/magnet/TrackObject.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;

// The field gets a stand-alone content: one empty symbol for missing objects and a module that
// records the five magnet effects by name, so the tests can compare calls as strings.
FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {
        writer.content(),
        testsupport::RecordingEffectsModule({"MagnetMoveStraight", "MagnetMoveTurnLeft",
                                             "MagnetMoveTurnRight", "MagnetBump", "MagnetDestroy"},
                                            {false, false, 10}),
        ""};
}

// Going round in the order right, bottom, left, top, one step on is recorded as a left turn and
// one step back as a right turn. The same side runs straight, and a full reversal, left to right,
// falls to the right turn.
TEST(MagnetMoveTest, ANewSideChoosesTheMoveEffectByItsQuarterTurn) {
    struct Case {
        const Side* side;
        const Side* newSide;
        const char* effect;
    };
    const Case cases[] = {
        {&Side::Right, &Side::Right, "MagnetMoveStraight"},
        {&Side::Right, &Side::Bottom, "MagnetMoveTurnLeft"},
        {&Side::Right, &Side::Top, "MagnetMoveTurnRight"},
        {&Side::Bottom, &Side::Left, "MagnetMoveTurnLeft"},
        {&Side::Left, &Side::Top, "MagnetMoveTurnLeft"},
        {&Side::Top, &Side::Right, "MagnetMoveTurnLeft"},
        {&Side::Top, &Side::Left, "MagnetMoveTurnRight"},
        {&Side::Left, &Side::Right, "MagnetMoveTurnRight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side->id) + " to " + std::string(c.newSide->id));
        EXPECT_STREQ(MagnetObject::MoveEffect(*c.side, *c.newSide), c.effect);
    }
}

TEST(MagnetMoveTest, TheContainerTurnsTowardsTheSideAndCornerEffectsTurnByTheirPair) {
    EXPECT_DOUBLE_EQ(MagnetObject::ContainerAngle(Side::Bottom), 0);
    EXPECT_DOUBLE_EQ(MagnetObject::ContainerAngle(Side::Right), -90);
    EXPECT_DOUBLE_EQ(MagnetObject::ContainerAngle(Side::Left), 90);
    // Half a turn looks the same with either sign, so only the size of the angle is checked.
    EXPECT_DOUBLE_EQ(std::abs(MagnetObject::ContainerAngle(Side::Top)), 180);
    struct Case {
        const Side* side1;
        const Side* side2;
        double angle;
    };
    // The corner pairs below give one angle in either order. Opposite sides differ: bottom to top
    // is a quarter turn one way, top to bottom a quarter turn the other way.
    const double pi = std::acos(-1.0);
    // A corner's turn does not depend on which side comes first.
    const Case cases[] = {
        {&Side::Bottom, &Side::Left, 0},         {&Side::Left, &Side::Bottom, 0},
        {&Side::Left, &Side::Top, pi / 2},       {&Side::Top, &Side::Left, pi / 2},
        {&Side::Top, &Side::Right, pi},          {&Side::Right, &Side::Top, pi},
        {&Side::Right, &Side::Bottom, 1.5 * pi}, {&Side::Bottom, &Side::Right, 1.5 * pi},
        {&Side::Right, &Side::Left, 0},          {&Side::Bottom, &Side::Top, pi / 2},
        {&Side::Top, &Side::Bottom, -pi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side1->id) + " and " + std::string(c.side2->id));
        // The remainder folds the difference into the range from -pi to pi, so angles a full turn
        // apart count as equal: -pi / 2 passes where 1.5 * pi is expected.
        const double angle = TrackEffectView::Angle(*c.side1, *c.side2);
        EXPECT_NEAR(std::remainder(angle - c.angle, 2 * pi), 0, 1e-12);
    }
    // The mask is a sum of one bit per side: right 1, bottom 2, left 4, top 8. Right and bottom
    // give 3, left and top 12. Because the values are added and not combined bitwise, the same
    // side twice carries over: 8 + 8 = 16.
    EXPECT_EQ(TrackView::Mask(Side::Right, Side::Bottom), 3);
    EXPECT_EQ(TrackView::Mask(Side::Left, Side::Top), 12);
    EXPECT_EQ(TrackView::Mask(Side::Top, Side::Top), 16) << "past the sixteen tiles";
}

// Puts covers on a small board and their view objects on the field by hand, without the engine
// running a turn, so each test calls move, collect or consumed itself.
class MagnetObjectTest : public ::testing::Test {
protected:
    // The engine has to be set before the reset, and the final calls() empties the record so that
    // a test sees only its own effects.
    void SetUp() override {
        harness.start();
        field().engine = &board.engine;
        field().reset();
        calls();
    }
    // The objects leave the field before it is reset. The engine pointer is cleared last: the
    // board is declared after the harness and so destroyed before it, and the field would
    // otherwise be left pointing into a board that is gone.
    void TearDown() override {
        for (FieldObject* object : objects)
            field().removeObject(*object);
        field().reset();
        field().engine = nullptr;
    }
    GameField& field() { return harness.field(); }
    std::vector<std::string> calls() { return harness.takeRecordedEffects(); }
    // Adds the object to the field and maps its cover to it. The mapping is what lets one piece
    // find the object of a neighbouring cover, as the latch test needs. The object is also noted
    // in the list that TearDown works through.
    template <class Object>
    Object* place(Object* object, int32_t row, int32_t column, const Cover& cover) {
        field().addObject(*object);
        field().cells().setObjectMapping(cover, *object);
        object->placeAtCellPosition(row, column);
        objects.push_back(object);
        return object;
    }
    MagnetObject* magnet(int32_t row, int32_t column, const Side& side) {
        CoverMagnet* cover = CoverMagnet::Make(board.field, &side);
        board.cell(row, column)->putCover(board.field, cover);
        return place(MagnetObject::Make(*cover), row, column, *cover);
    }
    // The order of the sides counts: side1Open and side2Open on the view refer to the first and
    // second side given here.
    TrackObject* track(int32_t row, int32_t column, const Side& side1, const Side& side2) {
        CoverTrack* cover = CoverTrack::Make(board.field, &side1, &side2);
        board.cell(row, column)->putCover(board.field, cover);
        return place(TrackObject::Make(*cover), row, column, *cover);
    }

    FieldHarness harness{Content()};
    // Rows 0 to 2 are active; row 3 lies outside the frame.
    testing::AsciiBoard board{R"(
        . . .
        . . .
        . . .
        . . .
        frame 0,0 2,2
    )"};
    // The objects placed by the tests, which TearDown takes off the field.
    std::vector<FieldObject*> objects;
};

// The magnet's own side changes as soon as move is called, while the side its picture shows waits
// for the "#side" tag with the action "update". An effect can thus swap the picture at the right
// point of its run.
TEST_F(MagnetObjectTest, MovesRunTheirEffectBetweenTheCellsAndSideUpdatesOnlyOnTheTag) {
    MagnetObject* m = magnet(1, 0, Side::Right);
    MagnetObject* other = magnet(1, 1, Side::Left);
    EXPECT_EQ(m->magnetView()->sortLayer(), SortLayer::CoverMagnet);
    const double cell = field().constants.CellSize;
    m->move(*m, *other, Side::Right);
    EXPECT_EQ(m->side(), &Side::Right);
    m->move(*m, *other, Side::Bottom);
    EXPECT_EQ(m->side(), &Side::Bottom);
    // The effect receives x and y of the start and then of the end: row 1, column 0 is (0, cell)
    // and row 1, column 1 is (cell, cell).
    const std::string points = "(0," + std::to_string(static_cast<int>(cell)) + "," +
                               std::to_string(static_cast<int>(cell)) + "," +
                               std::to_string(static_cast<int>(cell)) + ")";
    EXPECT_EQ(calls(), (std::vector<std::string>{"MagnetMoveStraight" + points,
                                                 "MagnetMoveTurnLeft" + points}));
    EXPECT_EQ(m->magnetView()->side, &Side::Right) << "the picture waits for the tag";
    // An empty action, an unknown one and one that differs only in case all leave the picture as
    // it was.
    for (const char* action : {"", "other", "Update"}) {
        m->notifyTag("#side", action);
        EXPECT_EQ(m->magnetView()->side, &Side::Right) << action;
    }
    m->notifyTag("#side", "update");
    EXPECT_EQ(m->magnetView()->side, &Side::Bottom);
}

// The two magnets stand two columns apart in row 0, so the points are (0, 0) and (2 * cell, 0).
// Each magnet passes its own cell first, which makes the second call the mirror of the first.
TEST_F(MagnetObjectTest, ACollectRunsFromEachMagnetsOwnCellAndStaysTheDeadEffect) {
    MagnetObject* left = magnet(0, 0, Side::Right);
    MagnetObject* right = magnet(0, 2, Side::Left);
    left->collect(*left, *right);
    right->collect(*right, *left);
    const std::string span = std::to_string(static_cast<int>(2 * field().constants.CellSize));
    EXPECT_EQ(calls(), (std::vector<std::string>{"MagnetDestroy(0,0," + span + ",0)",
                                                 "MagnetDestroy(" + span + ",0,0,0)"}));
    ASSERT_NE(left->deadFX(), nullptr);
    ASSERT_NE(right->deadFX(), nullptr);
    // A bump passes its points in the same way as a collect: own cell first, the other magnet's
    // second.
    left->bump(*left, *right);
    EXPECT_EQ(calls(), std::vector<std::string>{"MagnetBump(0,0," + span + ",0)"});
}

TEST_F(MagnetObjectTest, OpenEndsFaceActiveCellsWithoutTracksAndTheEnteredPieceLatchesTheNext) {
    // 0,0 magnet   0,1 right-bottom   0,2 (plain)
    // 1,0 (plain)  1,1 top-bottom     1,2 (plain)
    // 2,0 (plain)  2,1 top-bottom     row 3 outside the frame
    MagnetObject* m = magnet(0, 0, Side::Right);
    // Side 1 faces the magnet's cell on the left, side 2 the middle piece below.
    TrackObject* corner = track(0, 1, Side::Left, Side::Bottom);
    TrackObject* middle = track(1, 1, Side::Top, Side::Bottom);
    TrackObject* last = track(2, 1, Side::Top, Side::Bottom);
    // Whether an end is open depends on the neighbouring cells, so the tiles are updated only once
    // all three pieces are in place. Updating each as it is placed would show the corner's lower
    // end against a cell that has no track yet.
    for (TrackObject* piece : {corner, middle, last})
        piece->updateTile(piece->row(), piece->column());
    struct Case {
        TrackObject* piece;
        bool open1, open2;
    };
    const Case cases[] = {
        {corner, true, false},   // the magnet's cell is open, the track below closed
        {middle, false, false},  // tracks both ways
        {last, false, false},    // a track above, the frame's edge below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece->row());
        EXPECT_EQ(c.piece->trackView()->side1Open, c.open1);
        EXPECT_EQ(c.piece->trackView()->side2Open, c.open2);
    }
    // The magnet enters the corner and leaves by the bottom: the middle piece opens its top
    // end in the same frame, before the engine takes the corner away.
    corner->consumed(*m, *corner, Side::Bottom);
    EXPECT_TRUE(middle->forceSide1Open());
    EXPECT_TRUE(middle->trackView()->side1Open);
    EXPECT_FALSE(middle->trackView()->side2Open);
    // The corner still lies above, so the neighbours alone would close this end again; the flag
    // keeps it open through the update.
    middle->updateTile(1, 1);
    EXPECT_TRUE(middle->trackView()->side1Open) << "latched";
    // A piece that does not join the side facing back latches nothing.
    last->consumed(*m, *last, Side::Left);
    EXPECT_FALSE(last->forceSide1Open());
    EXPECT_FALSE(last->forceSide2Open());
}

// A piece draws through two views on different layers. They share one order token and one
// container, so they keep the same place in the order and move together.
TEST_F(MagnetObjectTest, TheEffectViewSharesThePiecesTokenAndFollowsItsMatrix) {
    TrackObject* piece = track(1, 1, Side::Left, Side::Right);
    ASSERT_NE(piece->effectView(), nullptr);
    EXPECT_EQ(piece->effectView()->sortLayer(), SortLayer::CoverTrackEffect);
    EXPECT_EQ(piece->trackView()->sortLayer(), SortLayer::CoverTrack);
    EXPECT_EQ(piece->effectView()->token(), piece->trackView()->token());
    EXPECT_EQ(piece->effectView()->container(), piece->trackView()->container());
    // The matrices are compared after prerender, once the field has advanced and both views are up
    // to date for the frame.
    field().update(0.1);
    piece->prerender();
    EXPECT_TRUE(piece->effectView()->matrix().isElementwiseEqual(piece->trackView()->matrix()));
    EXPECT_DOUBLE_EQ(piece->effectView()->alpha(), piece->trackView()->alpha());
}

// tests/tools/level_fixtures.py, "views-mechanisms": the line of six pieces from the magnet
// facing right to the one facing left.
TEST(MechanismsLevelTest, TheMechanismsLevelShowsItsMagnetsTracksAndDogAndDraws) {
    // Created before the level loads so that warnings from loading are captured too.
    testing_support::LogCapture log;
    testsupport::FieldHarness harness;
    harness.start();
    harness.loadGame(GEMVALE_TEST_DATA "/levels/views-mechanisms.match3");
    for (int frame = 0; frame < 3; ++frame)
        harness.step(1.0 / 60);
    harness.draw(0, 0);
    GameField& field = harness.field();
    // Finds the view object of a cell's top cover and gives null when the cell or the cover is
    // missing. The dynamic casts below then yield null as well, so a misplaced piece fails its
    // check instead of crashing the test.
    const auto object = [&](int32_t row, int32_t column) -> CellLayerObject* {
        EngineCell* cell = field.cells().getVisibleCell(row, column);
        return cell && cell->covers.top ? field.cells().getObjectMapping(*cell->covers.top)
                                        : nullptr;
    };
    // The first six rows follow the line in order, and only its two outer ends are open, each
    // towards a magnet. Mask 5 is left 4 + right 1, and the next piece, 6, is left 4 + bottom 2.
    // The last two rows are single vertical pieces, top 8 + bottom 2, open both ways.
    struct Case {
        int32_t row, column;
        int32_t mask;
        bool open1, open2;
    };
    // An end opens towards a cell without a track (a magnet's or a plain one).
    const Case cases[] = {
        {0, 1, 5, true, false},  {0, 2, 6, false, false},  {1, 2, 10, false, false},
        {2, 2, 9, false, false}, {2, 3, 12, false, false}, {1, 3, 3, false, true},
        {3, 0, 10, true, true},  {4, 6, 10, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "x" + std::to_string(c.column));
        auto* piece = dynamic_cast<TrackObject*>(object(c.row, c.column));
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(TrackView::Mask(*piece->side1(), *piece->side2()), c.mask);
        EXPECT_EQ(piece->trackView()->side1Open, c.open1);
        EXPECT_EQ(piece->trackView()->side2Open, c.open2);
    }
    for (const auto& [row, column] : {std::pair{0, 0}, {1, 4}, {4, 0}, {3, 6}})
        EXPECT_NE(dynamic_cast<MagnetObject*>(object(row, column)), nullptr)
            << row << "x" << column;
    EXPECT_NE(dynamic_cast<DogObject*>(object(6, 3)), nullptr);
    // The level holds a piece that joins the top side twice. Its warning has to appear once in
    // all, although three frames are stepped and one is drawn.
    size_t equalSides = 0;
    for (const auto& line : log.at("warning"))
        equalSides += line.text == "A track piece joins top twice: its mask 16 has no tile";
    EXPECT_EQ(equalSides, 1u);
}

}  // namespace
}  // namespace match3
