#include "match3/engine/trigger/missile/MissileDistance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/trigger/missile/DistanceData.h"
#include "match3/engine/trigger/missile/PriorityQueue.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Grid = std::vector<std::vector<int32_t>>;

template <class Query>
Grid gridOf(const AsciiBoard& board, Query query) {
    Grid out(static_cast<size_t>(board.rows));
    for (int32_t r = 0; r < board.rows; ++r)
        for (int32_t c = 0; c < board.columns; ++c)
            out[static_cast<size_t>(r)].push_back(query(r, c));
    return out;
}

void cover(AsciiBoard& board, int32_t row, int32_t column) {
    board.cell(row, column)
        ->putCover(board.field, CoverBound::Make(board.field, CoverBound::TYPE_HONEY, 0, false));
}

bool jamAt(const Field& field, int32_t r, int32_t c) {
    const EngineCell* cell = field.getAnyCell(r, c);
    return cell && cell->tiles.find(Tile::LayerJam);
}

// Every grid below is worked out by hand from the rules, and printed by
// tests/tools/missile_distance_golden.py.

TEST(MissileDistanceTest, DistanceToJamTakesEveryStepOverCellsBeforeCrossingHoles) {
    AsciiBoard board(R"(
        . . - . .
        . . - . .
        - - - . .
    )");
    board.cell(0, 0)->putTile(TileEngineJam::Make(board.field));
    DistanceData jam(board.field, [&](int32_t r, int32_t c) { return jamAt(board.field, r, c); });
    jam.initialize(board.field.activeFrame);
    // The right part is reached only across the hole (0,2), found first; (2,2) keeps the
    // value of the hole crossing that reached it first (from (2,3)) although the one from
    // (2,1) would be smaller.
    const Grid expected{
        {0, 1, 1001, 1002, 1003}, {1, 2, 1002, 1003, 1004}, {1001, 1002, 2004, 1004, 1005}};
    EXPECT_EQ(gridOf(board, [&](int32_t r, int32_t c) { return jam.query(r, c); }), expected);
    EXPECT_EQ(jam.query(-1, 0), -1);
    EXPECT_EQ(jam.query(0, 5), -1);
    EXPECT_EQ(jam.queryCell(*board.cell(1, 4)), 1004);
}

TEST(MissileDistanceTest, WithoutSeedsEveryDistanceIsMinusOneAndAnEnergyCubeSeedsItsOwnField) {
    AsciiBoard board(". . .\n. . .");
    auto cube = [&](int32_t r, int32_t c) {
        const EngineCell* cell = board.field.getAnyCell(r, c);
        return cell && cell->subchip && cell->subchip->isEnergycube();
    };
    DistanceData energy(board.field, cube);
    energy.initialize(board.field.activeFrame);
    EXPECT_EQ(gridOf(board, [&](int32_t r, int32_t c) { return energy.query(r, c); }),
              (Grid{{-1, -1, -1}, {-1, -1, -1}}));

    board.cell(1, 2)->putSubchip(SubchipEnergycube::Make());
    // Still the old answer until the next initialize: the field computes once per search.
    EXPECT_EQ(energy.query(0, 0), -1);
    energy.initialize(board.field.activeFrame);
    EXPECT_EQ(gridOf(board, [&](int32_t r, int32_t c) { return energy.query(r, c); }),
              (Grid{{3, 2, 1}, {2, 1, 0}}));
}

TEST(MissileDistanceTest, NeighbourScoresSpreadFromTheGeneratorLosingTheCostOfCoveredCells) {
    AsciiBoard board(R"(
        . . .
        . . .
        . . .
        gen 0,1 top
    )");
    for (int32_t c = 0; c < 3; ++c)
        cover(board, 1, c);
    MissileDistance score(board.field);
    score.initialize(board.field.activeFrame);
    // Row 1 pays 2 to enter and gets it back; row 2 lies behind it.
    const Grid expected{{50000000, 50000000, 50000000},
                        {50000000, 50000000, 50000000},
                        {49999998, 49999998, 49999998}};
    EXPECT_EQ(gridOf(board, [&](int32_t r, int32_t c) { return score.query(r, c); }), expected);
    EXPECT_EQ(score.query(3, 0), -1);
}

TEST(MissileDistanceTest, APlateCostsOneAndAPortalTenMoreThanTheCellBehindIt) {
    AsciiBoard plated(". . .\ngen 0,0 top\nplate 0,0 right");
    MissileDistance a(plated.field);
    a.initialize(plated.field.activeFrame);
    EXPECT_EQ(gridOf(plated, [&](int32_t r, int32_t c) { return a.query(r, c); }),
              (Grid{{50000000, 49999999, 49999999}}));

    AsciiBoard portal(". - .\ngen 0,0 top\nportal 0,0 bottom > 0,2 top");
    MissileDistance b(portal.field);
    b.initialize(portal.field.activeFrame);
    EXPECT_EQ(gridOf(portal, [&](int32_t r, int32_t c) { return b.query(r, c); }),
              (Grid{{50000000, -1, 49999990}}));
}

TEST(MissileDistanceTest, AClosedGeneratorCellGetsItsOwnCostBackAndRimCellsStartLower) {
    AsciiBoard closed(".\n.\ngen 0,0 top");
    cover(closed, 0, 0);
    cover(closed, 1, 0);
    MissileDistance a(closed.field);
    a.initialize(closed.field.activeFrame);
    EXPECT_EQ(a.query(0, 0), 10000002);
    EXPECT_EQ(a.query(1, 0), 10000000);

    // No generator: the rim cells start at 2000000 (open) and 1000000 (closed); a cell cut
    // off by holes from every rim keeps -1, as does every hole.
    AsciiBoard rim(". . .\n. . .\n. . .");
    cover(rim, 0, 0);
    MissileDistance b(rim.field);
    b.initialize(rim.field.activeFrame);
    EXPECT_EQ(b.query(0, 0), 2000000) << "1000000 of its own is beaten by its open neighbours";
    EXPECT_EQ(b.query(1, 1), 2000000);
}

// The field keeps its values between searches while its inputs stand still: after each change
// of a cover, and after the cover is taken off again, a field initialised all along answers
// what a new one computes, and standing still changes nothing.
TEST(MissileDistanceTest, AKeptFieldAnswersAsAFreshOneAfterEveryChangeOfItsInputs) {
    AsciiBoard board(R"(
        . . .
        . . .
        . . .
        gen 0,1 top
    )");
    MissileDistance kept(board.field);
    const auto check = [&](const char* step) {
        kept.initialize(board.field.activeFrame);
        MissileDistance fresh(board.field);
        fresh.initialize(board.field.activeFrame);
        const auto query = [](const MissileDistance& d) {
            return [&d](int32_t r, int32_t c) { return d.query(r, c); };
        };
        const Grid expected = gridOf(board, query(fresh));
        EXPECT_EQ(gridOf(board, query(kept)), expected) << step;
        return expected;
    };
    const Grid open = check("first");
    EXPECT_EQ(check("unchanged"), open);
    for (int32_t c = 0; c < 3; ++c)
        cover(board, 1, c);
    const Grid covered = check("covered");
    EXPECT_NE(covered, open);
    cover(board, 0, 1);
    EXPECT_NE(check("generator cell covered"), covered);
    Cover* top = board.cell(0, 1)->covers.top;
    board.cell(0, 1)->covers.extract(board.field, top);
    top->dispose();
    EXPECT_EQ(check("uncovered"), covered);

    // Edges are read again only when one changed: a generator taken off its edge and put back,
    // and a diagonal edge made and taken out, each show at the next search.
    CellEdge* entry = board.cell(0, 1)->ingoingFirst;
    while (entry && !entry->generator())
        entry = entry->nextIngoing;
    ASSERT_NE(entry, nullptr);
    IEdgeGenerator* generator = entry->generator();
    entry->setGenerator(nullptr);
    const Grid unfed = check("generator taken off");
    EXPECT_NE(unfed, covered);
    entry->setGenerator(generator);
    EXPECT_EQ(check("generator back"), covered);
}

// The same for an edge between cells: a portal across a row of holes, made and taken out.
TEST(MissileDistanceTest, AKeptFieldSeesAPortalMadeAndTakenOut) {
    AsciiBoard board(R"(
        . . .
        - - -
        . . .
        gen 0,1 top
    )");
    MissileDistance kept(board.field);
    const auto check = [&](const char* step) {
        kept.initialize(board.field.activeFrame);
        MissileDistance fresh(board.field);
        fresh.initialize(board.field.activeFrame);
        EXPECT_EQ(kept.query(2, 1), fresh.query(2, 1)) << step;
        return fresh.query(2, 1);
    };
    EXPECT_EQ(check("apart"), MissileDistance::EdgeOpen);
    CellEdge* portal = CellEdge::Make(board.cell(0, 1), board.cell(2, 1), CellEdgeType::Strong,
                                      &Side::Bottom, &Side::Top);
    portal->portal = CellEdge::PORTAL_HARD;
    EXPECT_EQ(check("portal made"), MissileDistance::GeneratorOpen - MissileDistance::PortalCost);
    portal->extract();
    EXPECT_EQ(check("portal taken out"), MissileDistance::EdgeOpen);
}

// A walk of the caller's may stand in for initialize's check only while the edges and the
// frame stand, and it sees a cost that changed at its position.
TEST(MissileDistanceTest, AWalkChecksAKeptFieldOnlyWhileItsEdgesStandAndSeesEachChangedCost) {
    AsciiBoard board(R"(
        . . .
        . - .
        . . .
        gen 0,1 top
    )");
    const FieldFrame& frame = board.field.activeFrame;
    MissileDistance kept(board.field);
    EXPECT_FALSE(kept.checksInWalk(frame)) << "nothing computed yet";
    kept.initialize(frame);
    ASSERT_TRUE(kept.checksInWalk(frame));
    EXPECT_TRUE(kept.keepsCost(4, MissileDistance::NoCell)) << "the hole";
    EXPECT_TRUE(kept.keepsCost(0, MissileDistance::CostOf(board.cell(0, 0))));
    cover(board, 0, 0);
    EXPECT_EQ(MissileDistance::CostOf(board.cell(0, 0)), 2);
    EXPECT_FALSE(kept.keepsCost(0, MissileDistance::CostOf(board.cell(0, 0))));
    EXPECT_TRUE(kept.keepsCost(0, 0)) << "the computation read the open cell";
    kept.initialize(frame);
    EXPECT_TRUE(kept.keepsCost(0, 2));

    CellEdge* portal = CellEdge::Make(board.cell(0, 2), board.cell(2, 0), CellEdgeType::Strong,
                                      &Side::Bottom, &Side::Top);
    portal->portal = CellEdge::PORTAL_HARD;
    EXPECT_FALSE(kept.checksInWalk(frame)) << "an edge changed since the last reading";
    kept.initialize(frame);
    EXPECT_TRUE(kept.checksInWalk(frame));
    portal->extract();
    EXPECT_FALSE(kept.checksInWalk(frame));
}

// A field that read a plate side computes again on a board without plates, also once the
// field no longer says that plates were added.
TEST(MissileDistanceTest, AKeptFieldThatReadAPlateSeesItGoWhenTheFieldForgetsItsPlates) {
    AsciiBoard board(". . .\ngen 0,0 top\nplate 0,0 right");
    MissileDistance kept(board.field);
    kept.initialize(board.field.activeFrame);
    EXPECT_EQ(kept.query(0, 1), 49999999);
    EngineBorder* border = board.field.borderSet.getBorder(0, 0, Side::Right);
    ASSERT_NE(border, nullptr);
    Plate* plate = border->plate();
    ASSERT_NE(plate, nullptr);
    border->putPlate(board.field, nullptr);
    plate->dispose();
    board.field.forgetAddedPlates();
    kept.initialize(board.field.activeFrame);
    MissileDistance fresh(board.field);
    fresh.initialize(board.field.activeFrame);
    EXPECT_EQ(fresh.query(0, 1), 50000000);
    EXPECT_EQ(gridOf(board, [&](int32_t r, int32_t c) { return kept.query(r, c); }),
              gridOf(board, [&](int32_t r, int32_t c) { return fresh.query(r, c); }));
}

TEST(PriorityQueueTest, TiesLeaveInInsertionOrderAndARescheduledElementKeepsItsNumber) {
    std::vector<int32_t> key{5, 5, 7, 5};
    PriorityQueue queue(
        [&](int32_t a, int32_t b) { return key[a] < key[b] ? 1 : (key[a] > key[b] ? -1 : 0); });
    for (int32_t e = 0; e < 4; ++e)
        queue.insertOrReschedule(e);
    key[3] = 9;
    queue.insertOrReschedule(3);
    key[1] = 7;
    queue.insertOrReschedule(1);
    std::vector<int32_t> out;
    while (!queue.isEmpty())
        out.push_back(queue.removeMin());
    // 3 (9), then 2 and 1 (7: 1 was inserted before 2), then 0.
    EXPECT_EQ(out, (std::vector<int32_t>{3, 1, 2, 0}));
    EXPECT_EQ(queue.removeMin(), -1);
}

TEST(PriorityQueueTest, RemovingAnyElementAndRenumberingKeepTheOrder) {
    std::vector<int32_t> key{1, 1, 1, 1, 1};
    PriorityQueue queue([&](int32_t a, int32_t b) { return key[a] - key[b]; });
    for (int32_t e = 0; e < 3; ++e)
        queue.insertOrReschedule(e);
    // The counter at its limit: the next insertion renumbers 0, 1, 2 first.
    queue.setNextOrder(INT32_MAX);
    queue.insertOrReschedule(3);
    EXPECT_EQ(queue.nextOrder(), 4);
    EXPECT_TRUE(queue.remove(1));
    EXPECT_FALSE(queue.remove(1));
    EXPECT_FALSE(queue.remove(4));
    queue.insertOrReschedule(4);
    std::vector<int32_t> out;
    while (!queue.isEmpty())
        out.push_back(queue.removeMin());
    EXPECT_EQ(out, (std::vector<int32_t>{0, 2, 3, 4}));
}

}  // namespace
