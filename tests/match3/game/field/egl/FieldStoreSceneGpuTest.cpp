// A level played on screen through the field harness on llvmpipe: the touch level
// (tests/tools/field_touch_level.py) over the board store, the player's field in the scene,
// and touches given to the scene container's input, which dispatches them to the field's
// router as the stage's user-interface events. Frames before and after the touches are
// compared with tests/data/field-touch/*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew (look at
// them before committing).
//
// The store has no swap or reshuffle animations, so the test gives the chips its own (SwapTop
// and its siblings, below): straight moves to the other cell in the engine's swap time, the
// refused ones back again after it, and a reshuffled chip's straight flight to its new cell.
// The splashes and the cell highlight are the store's particle effect (rising sparks), the
// same for each of them. The matched chips leave with their death effect, which the store
// does not have: they go at once.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "display/scene/ISceneInput.h"
#include "display/scene/SceneContainer.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/FieldGoldenImage.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/interaction/GameFieldInteraction.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/interaction/SwapInteraction.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/SortLayer.h"
#include "math/Point2D.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

constexpr const char* Level = GEMVALE_TEST_DATA "/levels/field-touch.match3";
constexpr double Cell = 114;
// Frames of 20 ms, so that the platform clock (whole milliseconds) keeps pace with the field.
constexpr int32_t FrameMs = 20;

// The chips' swap moves, in the engine's swap time (0.2 s): the container's x and y are
// blended to the other cell with a weight going straight from 0 to 1, so that the finished
// move leaves the chip there; a refused swap's way back starts when the way out has ended.
constexpr const char* SwapEffects = R"lua(
local fx = require("core.fx")
local straight = fx.easing_bezier({0, 0, 1 / 3, 1 / 3, 2 / 3, 2 / 3, 1, 1})
local SET = 1
local function toward(container, x, y)
    local move = fx.CreateTimescaleFX(0.2)
    move:addInterp(fx.interp_prop(container:x(), SET, fx.easing_const(x), straight))
    move:addInterp(fx.interp_prop(container:y(), SET, fx.easing_const(y), straight))
    return move
end
local function back(container, view, x, y)
    return fx.wait(0.2) .. toward(container, x, y)
end
local function out(container, view, x, y)
    return toward(container, x, y)
end
-- A reshuffled chip flies straight from its old cell to its new one in 0.4 s, the reshuffle
-- time the test sets.
local function reshuffle(container, view, x1, y1, x2, y2)
    local move = fx.CreateTimescaleFX(0.4)
    move:addInterp(fx.interp_prop(container:x(), SET, fx.easing_const(x2), straight))
    move:addInterp(fx.interp_prop(container:y(), SET, fx.easing_const(y2), straight))
    return move
end
return {SwapTop = out, SwapBottom = out, RevSwapTop = back, RevSwapBottom = back,
        ChipMoveReshuffle = reshuffle}
)lua";

// The store's tunables give the chips' fall stand-in numbers (a stretch to the power of 4 and
// rebounds faster than the impact) that draw a falling chip a million times its length; these
// are the values of a board whose falls are meant to be seen: a stretch of 1.14 at the
// terminal speed of 15 cells per second, a quarter of the speed back on landing.
void SetFallMotion(GameConstants& c) {
    c.StretchFactor = 0.02 / Cell;
    c.StretchExp = 0.5;
    c.ChipSizeForStretch = 0.5 * Cell;
    c.BounceMin = 1 * Cell;
    c.BounceFactor = 0.25;
    c.BounceAccel = 30 * Cell;
    c.SquashTime = 0.04;
}

class FieldStoreSceneGpuTest : public ::testing::Test {
public:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        harness.effectsSource = SwapEffects;
        harness.setStageSize(720, 720);
        harness.start();
        SetFallMotion(harness.resources().gameConstants);
        harness.loadGame(Level, 1);
        field().setInteractive(true);
        ASSERT_TRUE(harness.stepUntil([this] { return ready(); }, FrameMs / 1000.0, 500));
        harness.scene().scene().appendChild(&harness.view());
        // The camera's first passes have placed the view; one more frame to draw from.
        frames(FrameMs);
    }
    void TearDown() override { harness.view().removeFromParent(); }

    GameField& field() { return harness.field(); }
    SwapInteraction& swap() { return field().interaction.swapInteraction(); }
    bool ready() { return field().state() == GameField::StateReadyForMove; }
    EngineCell* cell(int32_t row, int32_t column) {
        return harness.engine().field().getActiveCell(row, column);
    }
    // The chip object on the cell's chip, or null.
    ChipObject* chipObject(int32_t row, int32_t column) {
        Chip* chip = cell(row, column)->currentChip;
        return chip ? field().cells().getObjectMapping(*chip) : nullptr;
    }

    // Frames of 20 ms for `ms` milliseconds, the platform clock going with them.
    void frames(int32_t ms) {
        for (int32_t t = 0; t < ms; t += FrameMs) {
            harness.host().clock().advance(FrameMs);
            harness.step(FrameMs / 1000.0);
        }
    }

    // The stage point of a board point (cell (r, c) centred at (c, r) × the cell size).
    kestrel::Point2D stage(double boardX, double boardY) {
        kestrel::Point2D p(boardX, boardY);
        harness.view().content().localToGlobal(p);
        return p;
    }
    kestrel::ISceneInput& input() { return harness.scene().input(); }
    int32_t down(double x, double y) {
        const kestrel::Point2D p = stage(x, y);
        const int32_t id = input().beginInput();
        input().moveTouch(id, p.x, p.y);
        input().beginTouch(id);
        input().process();
        return id;
    }
    void move(int32_t id, double x, double y) {
        const kestrel::Point2D p = stage(x, y);
        input().moveTouch(id, p.x, p.y);
        input().process();
    }
    void up(int32_t id) {
        input().endTouch(id);
        input().endInput(id);
        input().process();
    }
    // A swipe from the centre of (row, column) by dx, dy board pixels, released there.
    void swipe(int32_t row, int32_t column, double dx, double dy) {
        const int32_t id = down(column * Cell, row * Cell);
        move(id, column * Cell + dx, row * Cell + dy);
        up(id);
    }
    void tap(int32_t row, int32_t column) { up(down(column * Cell, row * Cell)); }

    ::testing::AssertionResult matches(const std::string& name) {
        return testsupport::MatchesFieldGolden(harness.drawView(), "field-touch/" + name);
    }

    // The sparks' randomness, known in advance and the same on every run; installed before
    // the field and taken away after it.
    kestrel::testing::SequenceRandom random{kestrel::testing::SequenceRandom::Golden(10007)};
    testsupport::FieldHarness harness{testsupport::FieldHarness::Gpu::Egl};
};

// Whether the draw list holds a visible view at the layer whose board origin is the centre of
// (row, column).
bool HasViewOn(FieldStoreSceneGpuTest& test, int32_t layer, int32_t row, int32_t column) {
    for (const auto& drawn : test.harness.frame()) {
        const kestrel::Matrix2D& m = drawn.view->concatenatedMatrix();
        if (drawn.layer == layer && drawn.visible && std::abs(m.tx - column * Cell) < 0.5 &&
            std::abs(m.ty - row * Cell) < 0.5)
            return true;
    }
    return false;
}

// Every chip of the board has its object, standing on the chip's cell and showing the
// chip's colour.
::testing::AssertionResult ChipsStandOnTheirCells(FieldStoreSceneGpuTest& test) {
    for (int32_t r = 0; r < 6; ++r) {
        for (int32_t c = 0; c < 6; ++c) {
            Chip* chip = test.cell(r, c)->currentChip;
            ChipObject* object = test.chipObject(r, c);
            if (!chip || !object)
                return ::testing::AssertionFailure() << "no chip or object at " << r << "," << c;
            if (std::abs(object->x() - c * Cell) > 1e-6 || std::abs(object->y() - r * Cell) > 1e-6)
                return ::testing::AssertionFailure()
                       << "the object of " << r << "," << c << " is at " << object->x() << ","
                       << object->y();
            if (object->getColor() != chip->getColor()->visualColor)
                return ::testing::AssertionFailure()
                       << "the object of " << r << "," << c << " shows another colour";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(FieldStoreSceneGpuTest, AMatchingSwipeSwapsTheChipsThenTheColumnsFallAndSettle) {
    ChipObject* left = chipObject(4, 2);
    ChipObject* right = chipObject(4, 3);
    const int32_t moves = harness.engine().movesLeft;
    swipe(4, 2, 40, 0);
    EXPECT_EQ(field().state(), GameField::StateProcessing);
    frames(60);
    // A third of the way (the straight weight's curve is slightly ahead at 0.3).
    EXPECT_GT(left->x(), 2 * Cell);
    EXPECT_LT(left->x(), 2.5 * Cell);
    EXPECT_GT(right->x(), 2.5 * Cell);
    EXPECT_LT(right->x(), 3 * Cell);
    EXPECT_TRUE(matches("swipe-mid-swap"));
    frames(500);
    EXPECT_TRUE(matches("swipe-mid-fall"));
    ASSERT_TRUE(harness.stepUntil([this] { return ready(); }, FrameMs / 1000.0, 200));
    frames(1000);
    EXPECT_EQ(harness.engine().movesLeft, moves - 1);
    EXPECT_TRUE(ChipsStandOnTheirCells(*this));
    EXPECT_TRUE(matches("swipe-settled"));
}

TEST_F(FieldStoreSceneGpuTest, ARefusedSwipeBouncesBackUnderTheBadSwapSplash) {
    ChipObject* left = chipObject(1, 1);
    ChipObject* right = chipObject(1, 2);
    const int32_t moves = harness.engine().movesLeft;
    swipe(1, 1, 40, 0);
    EXPECT_EQ(field().state(), GameField::StateReadyForMove);
    frames(60);
    EXPECT_GT(left->x(), Cell);
    EXPECT_LT(left->x(), 1.5 * Cell);
    EXPECT_TRUE(HasViewOn(*this, SortLayer::Effect, 1, 1));
    EXPECT_TRUE(matches("refused-out"));
    // Out by the engine's swap time, then on the way back: 0.06 s of 0.2 back at 0.26 s.
    frames(140);
    EXPECT_NEAR(right->x(), Cell, 1e-6);
    frames(60);
    EXPECT_GT(right->x(), Cell);
    EXPECT_LT(right->x(), 1.5 * Cell);
    EXPECT_TRUE(matches("refused-back"));
    frames(300);
    EXPECT_EQ(harness.engine().movesLeft, moves);
    EXPECT_TRUE(ChipsStandOnTheirCells(*this));
}

TEST_F(FieldStoreSceneGpuTest, ATapThenANeighboursTapSwapsTheTwo) {
    tap(4, 3);
    EXPECT_EQ(swap().highlightedCell(), cell(4, 3));
    frames(800);
    EXPECT_TRUE(HasViewOn(*this, SortLayer::Overlay, 4, 3));
    EXPECT_TRUE(matches("tap-selected"));
    ChipObject* moving = chipObject(4, 3);
    tap(4, 2);
    EXPECT_EQ(swap().highlightedCell(), nullptr);
    EXPECT_EQ(field().state(), GameField::StateProcessing);
    frames(60);
    EXPECT_GT(moving->x(), 2.5 * Cell);
    EXPECT_LT(moving->x(), 3 * Cell);
    EXPECT_FALSE(HasViewOn(*this, SortLayer::Overlay, 4, 3));
    EXPECT_TRUE(matches("tap-swap"));
}

TEST_F(FieldStoreSceneGpuTest, ALongPressSelectsItsCellAndTheReleaseKeepsTheHighlight) {
    const int32_t id = down(2 * Cell, 2 * Cell);
    frames(740);
    move(id, 2 * Cell + 2, 2 * Cell);
    EXPECT_EQ(swap().highlightedCell(), nullptr);
    frames(20);
    move(id, 2 * Cell + 3, 2 * Cell + 1);
    EXPECT_EQ(swap().highlightedCell(), cell(2, 2));
    EXPECT_TRUE(swap().selectedByPress());
    frames(800);
    EXPECT_TRUE(HasViewOn(*this, SortLayer::Overlay, 2, 2));
    EXPECT_TRUE(matches("long-press-held"));
    up(id);
    EXPECT_EQ(swap().highlightedCell(), cell(2, 2));
    EXPECT_TRUE(HasViewOn(*this, SortLayer::Overlay, 2, 2));
    EXPECT_EQ(field().state(), GameField::StateReadyForMove);
}

// Whether some chip object stands between cells.
bool AChipIsInFlight(FieldStoreSceneGpuTest& test) {
    for (int32_t r = 0; r < 6; ++r) {
        for (int32_t c = 0; c < 6; ++c) {
            ChipObject* object = test.chipObject(r, c);
            if (object && (std::fmod(object->x(), Cell) > 1 || std::fmod(object->y(), Cell) > 1))
                return true;
        }
    }
    return false;
}

TEST_F(FieldStoreSceneGpuTest, AShuffleFliesEveryChipToItsNewCellWhileTheEngineWaits) {
    harness.resources().gameConstants.ReshuffleTime = 0.4;
    ASSERT_TRUE(field().handlers().moves().tryBoosterShuffle());
    // The booster runs at the engine's next tick; the flights start in that frame.
    frames(2 * FrameMs);
    // The engine waits for the flights: held for the reshuffle time, less the frames since.
    EXPECT_GT(field().clock().engineDelay(), 0.3);
    EXPECT_LE(field().clock().engineDelay(), 0.4);
    frames(160);
    EXPECT_TRUE(AChipIsInFlight(*this));
    EXPECT_TRUE(matches("shuffle-mid-flight"));
    ASSERT_TRUE(harness.stepUntil([this] { return ready(); }, FrameMs / 1000.0, 200));
    frames(1000);
    EXPECT_FALSE(AChipIsInFlight(*this));
    EXPECT_TRUE(ChipsStandOnTheirCells(*this));
}

}  // namespace
}  // namespace match3
