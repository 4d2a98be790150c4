#include "match3/game/field/liquid/LiquidRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "match3/game/GameConstants.h"
#include "match3/game/field/liquid/LiquidGolden.h"
#include "match3/game/field/liquid/LiquidRig.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using testsupport::LiquidRig;
namespace golden = liquid_golden;

std::string Describe(const LiquidCellData& c) {
    std::string s = std::to_string(c.row) + "," + std::to_string(c.column) +
                    (c.filled ? " filled" : " dry") + " edge " +
                    (c.edge ? std::string(c.edge->id) : std::string("-")) + " p";
    for (double p : {c.p1, c.p2, c.p3, c.p4})
        s += " " + std::to_string(p);
    s += " q";
    for (double q : {c.q1, c.q2, c.q3, c.q4})
        s += " " + std::to_string(q);
    return s + " d2 " + std::to_string(c.d2);
}

std::string Describe(const golden::Record& r) {
    std::string s = std::to_string(r.row) + "," + std::to_string(r.column) +
                    (r.filled ? " filled" : " dry") + " edge " +
                    (r.edge[0] ? std::string(r.edge) : std::string("-")) + " p";
    for (double p : r.p)
        s += " " + std::to_string(p);
    s += " q";
    for (double q : r.q)
        s += " " + std::to_string(q);
    return s + " d2 " + std::to_string(r.d2);
}

struct Board {
    explicit Board(const golden::Board& b) : board(b), rig(b.rows) {
        for (const auto& l : b.liquid)
            rig.liquid(l.row, l.column, l.type, l.level);
        rig.start();
        renderer.initializeFromEngine(rig.field());
    }
    void loadAll() {
        const FieldFrame& frame = rig.field().activeFrame;
        for (int32_t r = frame.minRow; r <= frame.maxRow; ++r)
            for (int32_t c = frame.minColumn; c <= frame.maxColumn; ++c)
                renderer.onCellLoaded(r, c);
    }
    std::vector<std::string> records() {
        std::vector<std::string> out;
        const FieldFrame& frame = rig.field().activeFrame;
        for (int32_t r = frame.minRow; r <= frame.maxRow; ++r)
            for (int32_t c = frame.minColumn; c <= frame.maxColumn; ++c)
                if (const LiquidCellData* cell = renderer.record(r, c))
                    out.push_back(Describe(*cell));
        return out;
    }
    void rise(const golden::Rise& rise) {
        rig.raise(rise.liquid, rise.nextLevel);
        renderer.onLiquidIncreases(rise.liquid, rise.curLevel, rise.nextLevel);
    }

    const golden::Board& board;
    LiquidRig rig;
    LiquidRenderer renderer{nullptr, 1, SortLayer::LiquidLayerBack};
};

std::vector<std::string> Expected(const std::vector<golden::Record>& records) {
    std::vector<std::string> out;
    for (const auto& r : records)
        out.push_back(Describe(r));
    return out;
}

// The records of the fixture boards as their cells load and after each rise: open flow facing
// the top, a dry cell fed from two sides (the top wins), a hole and the rim, a column rising
// cell by cell, and a liquid neighbour off the board that turns its edge cell into a full one.
TEST(LiquidRendererTest, RecordsFollowTheGoldenBoardsThroughTheirRises) {
    for (const golden::Board& b : golden::Boards) {
        SCOPED_TRACE(b.name);
        Board board(b);
        for (const auto& l : b.liquid)
            EXPECT_EQ(std::string(board.rig.manager().getLiquidDirection(l.row, l.column).id),
                      l.flow)
                << "the fixture's flow at " << l.row << "," << l.column;
        board.loadAll();
        ASSERT_EQ(b.stages.size(), b.rises.size() + 1);
        EXPECT_EQ(board.records(), Expected(b.stages[0]));
        for (size_t k = 0; k < b.rises.size(); ++k) {
            SCOPED_TRACE("after rise " + std::to_string(k + 1));
            board.rise(b.rises[k]);
            EXPECT_EQ(board.renderer.advance(), 0);
            EXPECT_EQ(board.records(), Expected(b.stages[k + 1]));
        }
    }
}

TEST(LiquidRendererTest, FragmentConstantsFollowTheGoldenAnimation) {
    Board board(golden::Boards[2]);
    LiquidRenderer half(nullptr, 0.5, SortLayer::LiquidLayerFront);
    half.initializeFromEngine(board.rig.field());
    board.rig.raise(0, 2);
    half.onLiquidIncreases(0, 0, 2);
    ASSERT_EQ(golden::AnimationSteps.size(), golden::Constants.size());
    for (size_t k = 0; k < golden::AnimationSteps.size(); ++k) {
        half.update(golden::AnimationSteps[k]);
        const LiquidRenderer::Constants got = half.fragmentConstants();
        for (size_t reg = 0; reg < got.size(); ++reg)
            for (size_t i = 0; i < 4; ++i)
                EXPECT_NEAR(got[reg][i], golden::Constants[k][reg][i], 1e-12)
                    << "step " << k << " register " << reg + 4 << " component " << i;
    }
}

TEST(LiquidRendererTest, AFrameWithoutTimeChangesNothingAndASecondRiseRestarts) {
    Board board(golden::Boards[2]);
    board.loadAll();
    board.rise(golden::Boards[2].rises[0]);
    board.renderer.update(0.5);
    const auto before = board.renderer.fragmentConstants();
    const double advance = board.renderer.advance();
    EXPECT_GT(advance, 0);
    for (double dt : {0.0, -0.1, std::nan("")}) {
        board.renderer.update(dt);
        EXPECT_EQ(board.renderer.fragmentConstants(), before) << dt;
        EXPECT_EQ(board.renderer.advance(), advance);
    }
    board.rise(golden::Boards[2].rises[1]);
    EXPECT_EQ(board.renderer.advance(), 0) << "the animation starts again from 0";
    EXPECT_GT(board.renderer.agitation(), 0) << "the waves stay stirred";
    board.renderer.update(2);
    EXPECT_EQ(board.renderer.advance(), 1);
}

// A cell that unloads loses its record; loaded again, it is rebuilt without animation.
TEST(LiquidRendererTest, AReloadedCellIsRebuiltWithoutAnimation) {
    Board board(golden::Boards[2]);
    board.loadAll();
    board.rise(golden::Boards[2].rises[0]);
    ASSERT_NE(board.renderer.record(2, 0), nullptr);
    EXPECT_EQ(board.renderer.record(2, 0)->d2, 1);
    board.renderer.onCellUnloaded(2, 0);
    EXPECT_EQ(board.renderer.record(2, 0), nullptr);
    board.renderer.onCellUnloaded(2, 0);
    board.renderer.onCellLoaded(2, 0);
    ASSERT_NE(board.renderer.record(2, 0), nullptr);
    EXPECT_EQ(board.renderer.record(2, 0)->d2, 0);
    EXPECT_EQ(board.renderer.record(2, 0)->p1, 1);
    board.renderer.reset();
    EXPECT_EQ(board.renderer.recordCount(), 0u);
}

// Targets: up to half a cell from the centre toward the edge (a = 0.5 u) and up to 0.225 cell
// sideways (b = (u - 0.5) × 0.45), in dry edge cells first, else in filled edge cells, else
// none.
TEST(LiquidRendererTest, TargetsFallBackFromDryEdgesToFilledEdgesToNone) {
    const double size = GameConstants::DefaultCellSize;
    struct Case {
        const char* name;
        std::vector<const char*> rows;
        bool liquid;
        size_t count;
        double row;
    };
    // With u = 0.5 then 0.9: a = 0.25, b = 0.18; the edge is the top, so the point lies a
    // quarter cell above the centre and b to the left (x = column + offsetRow × b).
    const Case cases[] = {
        // The dry cell above the water; the filled edge below is passed over.
        {"dry edge", {".", "."}, true, 1, 0},
        // The water reaches the rim: only its filled edge is left.
        {"filled edge", {".", "-"}, true, 1, 0},
        {"no liquid", {".", "."}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kestrel::testing::SequenceRandom random({0.5, 0.9});
        LiquidRig rig(c.rows);
        if (c.liquid)
            rig.liquid(c.rows[1][0] == '.' ? 1 : 0, 0, 0, 0);
        rig.start();
        LiquidRenderer renderer(nullptr, 1, SortLayer::LiquidLayerBack);
        renderer.initializeFromEngine(rig.field());
        for (int32_t r = 0; r < 2; ++r)
            renderer.onCellLoaded(r, 0);
        const std::vector<LiquidTarget> targets = renderer.getTargets();
        ASSERT_EQ(targets.size(), c.count);
        for (const LiquidTarget& t : targets) {
            EXPECT_NEAR(t.x, -0.18 * size, 1e-9);
            EXPECT_NEAR(t.y, (c.row - 0.25) * size, 1e-9);
            EXPECT_EQ(t.side, &Side::Top);
        }
        EXPECT_EQ(random.draws(), 2 * c.count);
    }
}

}  // namespace
}  // namespace match3
