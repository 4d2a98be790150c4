// The swap mode on the player's field, through touches the input controller dispatches:
// swipes and their threshold, the retry of an early swipe, which refusals reach the field,
// taps, selection and the long press.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "match3/engine/hint/HintConfig.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/interaction/InteractionRig.h"

namespace match3 {
namespace {

using testsupport::InteractionRig;
using Lines = std::vector<std::string>;

constexpr double Cell = InteractionRig::CellSize;
// A release outside the view, where no cell is.
constexpr double AwayX = 590;
constexpr double AwayY = 690;

// From the centre of cell (2, 2).
TEST(SwapInteractionTest, AFingerSwipesOnceItHasMovedMoreThanAQuarterCell) {
    InteractionRig rig;
    struct Case {
        double dx, dy;
        Lines calls;
    };
    for (const Case& c : {
             Case{28.5, 0, {}},
             Case{0, -28.5, {}},
             Case{20.15, 20.15, {}},
             Case{29.5, 0, {"trySwap 2,2 2,3"}},
             Case{-29.5, 0, {"trySwap 2,2 2,1"}},
             Case{0, 29.5, {"trySwap 2,2 3,2"}},
             Case{0, -29.5, {"trySwap 2,2 1,2"}},
             // A diagonal is vertical.
             Case{21, 21, {"trySwap 2,2 3,2"}},
             Case{-21, -21, {"trySwap 2,2 1,2"}},
             Case{21, -21, {"trySwap 2,2 1,2"}},
         }) {
        SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
        const int32_t id = rig.down(2 * Cell, 2 * Cell);
        rig.move(id, 2 * Cell + c.dx, 2 * Cell + c.dy);
        // A second move further on makes no second swipe.
        if (!c.calls.empty())
            rig.move(id, 2 * Cell + 3 * c.dx, 2 * Cell + 3 * c.dy);
        rig.up(id, AwayX, AwayY);
        EXPECT_EQ(rig.calls(), c.calls);
    }
}

TEST(SwapInteractionTest, ASwipeTowardsTheEdgeOnlyClearsTheSelection) {
    InteractionRig rig;
    rig.tap(0, 0);
    ASSERT_EQ(rig.swap().highlightedCell(), rig.cell(0, 0));
    const int32_t id = rig.down(0, 0);
    rig.move(id, -40, 0);
    EXPECT_EQ(rig.swap().highlightedCell(), nullptr);
    EXPECT_EQ(rig.swap().captureCell(), nullptr);
    rig.move(id, 40, 0);
    rig.up(id, AwayX, AwayY);
    EXPECT_EQ(rig.calls(), Lines{});
}

// A swipe the presenter would not take (held by a delay) is tried on every frame of 0.1 s
// while its quarter second lasts; one it takes but does not make ends at once.
TEST(SwapInteractionTest, AnEarlySwipeIsMadeWithinAQuarterSecondOrDropped) {
    struct Case {
        const char* name;
        double delay;
        std::vector<double> frames;
        // The calls after each frame.
        std::vector<Lines> calls;
    };
    const Lines swap{"trySwap 2,2 2,3"};
    for (const Case& c : {
             Case{"free after two frames", 0.15, {0.1, 0.1, 0.1}, {{}, swap, {}}},
             Case{"held past the buffer", 0.35, {0.1, 0.1, 0.1, 0.1}, {{}, {}, {}, {}}},
             Case{"one long frame", 0.15, {1.0, 0.1}, {swap, {}}},
             Case{"not held", 0, {0.1, 0.1}, {{}, {}}},
         }) {
        SCOPED_TRACE(c.name);
        InteractionRig rig;
        if (c.delay > 0)
            rig.field().clock().addDelay(c.delay);
        const int32_t id = rig.down(2 * Cell, 2 * Cell);
        rig.move(id, 2 * Cell + 40, 2 * Cell);
        rig.up(id, AwayX, AwayY);
        EXPECT_EQ(rig.calls(), c.delay > 0 ? Lines{} : swap);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            rig.field().update(c.frames[i]);
            EXPECT_EQ(rig.calls(), c.calls[i]) << "frame " << i;
        }
        EXPECT_FALSE(rig.swap().swapAnnounced());
    }
}

TEST(SwapInteractionTest, ASwipeDuringATurnIsHandedOverOnceAndNotRetried) {
    InteractionRig rig;
    rig.field().startProcessing();
    ASSERT_TRUE(rig.field().willAcceptSwap());
    const int32_t id = rig.down(2 * Cell, 2 * Cell);
    rig.move(id, 2 * Cell, 2 * Cell + 40);
    EXPECT_EQ(rig.calls(), Lines{"trySwap 2,2 3,2"});
    EXPECT_FALSE(rig.swap().swapAnnounced());
    for (int i = 0; i < 3; ++i)
        rig.interaction().update(0.1);
    EXPECT_EQ(rig.calls(), Lines{});
}

// Empty cells and a blocked cell refuse without feedback; a swap without a match and a valid
// one go to the field, which gives the feedback or makes the move.
TEST(SwapInteractionTest, OnlySwapsRefusedForAnotherReasonThanNothingOrUnswappableReachTheField) {
    InteractionRig rig(
        "a b . . #\n"
        "c c b c a\n");
    struct Case {
        const char* name;
        int32_t row, column;
        double dx;
        Lines calls;
    };
    for (const Case& c : {
             Case{"nothing-to-swap", 0, 2, 40, {}},
             Case{"not-swappable", 0, 3, 40, {}},
             Case{"no-match", 0, 0, 40, {"trySwap 0,0 0,1"}},
             Case{"valid", 1, 2, 40, {"trySwap 1,2 1,3"}},
         }) {
        SCOPED_TRACE(c.name);
        const int32_t id = rig.down(c.column * Cell, c.row * Cell);
        rig.move(id, c.column * Cell + c.dx, c.row * Cell);
        rig.up(id, AwayX, AwayY);
        EXPECT_EQ(rig.swap().swapAnnounced(), c.calls.empty())
            << "a swipe stopped before the field stays pending";
        // Retried while its quarter second lasts, and refused each time the same way.
        rig.interaction().update(0.1);
        rig.interaction().update(0.2);
        EXPECT_FALSE(rig.swap().swapAnnounced());
        EXPECT_EQ(rig.calls(), c.calls);
    }
    // Neither an empty nor a blocked cell can be selected.
    for (int32_t column : {2, 4}) {
        rig.tap(0, column);
        EXPECT_EQ(rig.swap().highlightedCell(), nullptr) << column;
    }
}

TEST(SwapInteractionTest, ATapSelectsAndATapOnANeighbourSwapsTheTwo) {
    InteractionRig rig;
    rig.tap(2, 2);
    EXPECT_EQ(rig.swap().highlightedCell(), rig.cell(2, 2));
    ASSERT_NE(rig.swap().highlight().effect(), nullptr);
    EXPECT_EQ(rig.swap().highlight().effect()->x(), 2 * Cell);
    EXPECT_EQ(rig.swap().highlight().effect()->y(), 2 * Cell);
    rig.tap(2, 3);
    EXPECT_EQ(rig.calls(), Lines{"trySwap 2,2 2,3"});
    EXPECT_EQ(rig.swap().highlightedCell(), nullptr);
    EXPECT_EQ(rig.swap().highlight().effect(), nullptr);

    // Two columns away: the second becomes the selection; tapped again, it goes.
    rig.tap(2, 2);
    rig.tap(2, 4);
    EXPECT_EQ(rig.swap().highlightedCell(), rig.cell(2, 4));
    rig.tap(2, 4);
    EXPECT_EQ(rig.swap().highlightedCell(), nullptr);
    EXPECT_EQ(rig.calls(), Lines{});
}

TEST(SwapInteractionTest, ClicksInTheDarkAreaOrWithoutMovesToComeDoNothing) {
    struct Case {
        const char* name;
        bool dark;
        int32_t movesLeft;
        bool selects;
    };
    for (const Case& c : {Case{"playing", false, 20, true}, Case{"dark area", true, 20, false},
                          Case{"no move left", false, 0, false}}) {
        SCOPED_TRACE(c.name);
        InteractionRig rig;
        // Selected first: a click that does nothing leaves it.
        rig.tap(0, 0);
        ASSERT_EQ(rig.swap().highlightedCell(), rig.cell(0, 0));
        rig.board.engine.hint().highlightActive = c.dark;
        rig.board.engine.hint().highlight.add(0, 0);
        rig.board.engine.movesLeft = c.movesLeft;
        rig.tap(0, 1);
        EXPECT_EQ(rig.calls(), c.selects ? Lines{"trySwap 0,0 0,1"} : Lines{});
        rig.tap(2, 2);
        EXPECT_EQ(rig.swap().highlightedCell(), c.selects ? rig.cell(2, 2) : rig.cell(0, 0));
    }
}

// A press held for more than 750 ms, noticed on a move, selects its cell, and its release
// keeps the selection.
TEST(SwapInteractionTest, ALongPressSelectsItsCellAndTheReleaseKeepsIt) {
    InteractionRig rig;
    auto& clock = rig.harness.host().clock();
    const int32_t id = rig.down(2 * Cell, 2 * Cell);
    clock.advance(750);
    rig.move(id, 2 * Cell + 5, 2 * Cell);
    EXPECT_EQ(rig.swap().highlightedCell(), nullptr);
    clock.advance(1);
    rig.move(id, 2 * Cell + 6, 2 * Cell);
    EXPECT_EQ(rig.swap().highlightedCell(), rig.cell(2, 2));
    EXPECT_TRUE(rig.swap().selectedByPress());
    rig.up(id, 2 * Cell + 6, 2 * Cell);
    EXPECT_EQ(rig.swap().highlightedCell(), rig.cell(2, 2));
    EXPECT_EQ(rig.calls(), Lines{});
    // A tap on the selected cell then clears it.
    rig.tap(2, 2);
    EXPECT_EQ(rig.swap().highlightedCell(), nullptr);
}

}  // namespace
}  // namespace match3
