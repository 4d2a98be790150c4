// The booster modes on the player's field, through touches the input controller dispatches:
// where each booster goes, what a refusal keeps, and that a booster the field makes is spent
// once and gives the touches back to the swap mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/interaction/HandInteraction.h"
#include "match3/game/field/interaction/InteractionRig.h"
#include "match3/game/field/interaction/PointBoosterInteraction.h"
#include "match3/game/field/interaction/ShuffleInteraction.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;
using testsupport::InteractionRig;
using Lines = std::vector<std::string>;

// Tests build touch points as (column * Cell, row * Cell), while cell() and tap() take the row
// first. So a touch at (1 * Cell, 2 * Cell) lands on cell(2, 1).
constexpr double Cell = InteractionRig::CellSize;
// A release outside the view, where no cell is.
constexpr double AwayX = 590;
constexpr double AwayY = 690;

// A wall at (0, 4); no match anywhere.
constexpr const char* WalledBoard =
    "a b c a #\n"
    "c c a b c\n"
    "a b b c a\n"
    "b c a b c\n"
    "a b c a b\n";

// Keeps the spent booster ids in order, so comparing the whole list with one id also catches a
// booster spent twice.
class SpendingObserver : public FieldHarness::Observer {
public:
    void spendBooster(const std::string& booster) override { spent.push_back(booster); }
    Lines spent;
};

// The board store's recording effects run so far.
Lines EffectCalls(FieldHarness& harness) {
    kestrel::LuaState& lua = *harness.resources().lua;
    const int top = lua.getTop();
    lua.getGlobal("FieldEffectCalls");
    Lines calls = lua.isTable(-1) ? FieldHarness::StringsOf(lua) : Lines{};
    lua.setTop(top);
    return calls;
}

// The rig with the booster selected and the screen's spending heard.
class BoosterRig {
public:
    BoosterRig(const char* booster, const char* board = WalledBoard) : rig(board) {
        rig.field().setObserver(&observer);
        rig.interaction().clickBooster(booster);
        rig.boosterReports();
    }
    // The field holds a plain pointer to the observer, so it is unhooked while both members are
    // still alive.
    ~BoosterRig() { rig.field().setObserver(nullptr); }

    // Both halves matter: the swap mode must take the touches again, and the booster must no
    // longer be selected.
    bool swapModeCurrent() {
        return rig.interaction().activeInteraction() == &rig.swap() &&
               rig.interaction().activeBooster().empty();
    }
    // Call this while the booster is still selected, because once it is spent the swap mode is
    // current and the cast gives null. The reference obtained earlier stays usable after that,
    // since the field keeps the mode, and tests use it to check that the highlight is gone.
    template <class Mode>
    Mode& mode() {
        auto* mode = dynamic_cast<Mode*>(rig.interaction().activeInteraction());
        EXPECT_NE(mode, nullptr) << "the booster's mode is not current";
        return *mode;
    }

    // Declared before the rig, so it is built first and destroyed last, and the field never
    // outlives the observer it points to.
    SpendingObserver observer;
    InteractionRig rig;
};

struct PointBooster {
    const char* id;
    // The recorded move's name without its cell. The test appends the row and column, giving for
    // example "tryBoosterHammer 2,1".
    const char* call;
};
constexpr PointBooster PointBoosters[] = {
    {"hammer", "tryBoosterHammer"},      {"cross", "tryBoosterCross"},
    {"mallet", "tryBoosterMallet"},      {"wand", "tryBoosterWand"},
    {"frog_line", "tryBoosterFrogLine"},
};

TEST(BoosterInteractionTest, EachPointBoosterHitsTheCellUnderTheFingerAndIsSpentOnce) {
    for (const PointBooster& b : PointBoosters) {
        SCOPED_TRACE(b.id);
        // A fresh rig for each booster, because an accepted touch spends the booster and leaves
        // its mode.
        BoosterRig r(b.id);
        r.rig.setAnswer(true);
        auto& mode = r.mode<PointBoosterInteraction>();
        EXPECT_STREQ(mode.booster(), b.id);
        const int32_t id = r.rig.down(1 * Cell, 2 * Cell);
        EXPECT_EQ(mode.highlightedCell(), r.rig.cell(2, 1));
        // Asserted rather than expected, since the next lines dereference the effect.
        ASSERT_NE(mode.highlight().effect(), nullptr);
        EXPECT_EQ(mode.highlight().effect()->x(), 1 * Cell);
        EXPECT_EQ(mode.highlight().effect()->y(), 2 * Cell);
        r.rig.up(id, 1 * Cell, 2 * Cell);
        // The touch was at x = 1 * Cell, y = 2 * Cell, and the call names row 2, column 1. The
        // move is made at the release, with the cell that was highlighted.
        EXPECT_EQ(r.rig.calls(), Lines{std::string(b.call) + " 2,1"});
        EXPECT_EQ(r.observer.spent, Lines{b.id});
        EXPECT_TRUE(r.swapModeCurrent());
        EXPECT_EQ(mode.highlightedCell(), nullptr);
        EXPECT_EQ(mode.highlight().effect(), nullptr);
    }
}

// Down on the wall, then along the path; the release is where the path ends.
TEST(BoosterInteractionTest, TheHammerFollowsTheFingerOverPlayableCellsOnly) {
    struct Step {
        double x, y;
        // The highlighted cell after the step, row and column, or -1.
        int32_t row, column;
    };
    struct Case {
        const char* name;
        std::vector<Step> path;
        Lines calls;
    };
    // An empty path releases on the wall where the touch began. A call is expected in the cases
    // whose last step is on a playable cell, so where the touch started does not decide the
    // outcome.
    for (const Case& c : {
             Case{"released on the wall", {}, {}},
             Case{"slid onto a playable cell",
                  {{3 * Cell, 0, 0, 3}, {3 * Cell, 1 * Cell, 1, 3}},
                  {"tryBoosterHammer 1,3"}},
             Case{"slid off the board", {{3 * Cell, 0, 0, 3}, {-Cell, 0, -1, -1}}, {}},
             Case{"slid back onto the wall", {{3 * Cell, 0, 0, 3}, {4 * Cell, 0, -1, -1}}, {}},
             // The same cell again keeps the highlight it has.
             Case{"within one cell",
                  {{3 * Cell, 0, 0, 3}, {3 * Cell + 40, 20, 0, 3}},
                  {"tryBoosterHammer 0,3"}},
         }) {
        SCOPED_TRACE(c.name);
        BoosterRig r("hammer");
        r.rig.setAnswer(true);
        auto& mode = r.mode<HammerInteraction>();
        const int32_t id = r.rig.down(4 * Cell, 0);
        EXPECT_EQ(mode.highlightedCell(), nullptr);
        EXPECT_EQ(mode.highlight().effect(), nullptr);
        // Remembers the effect shown over (0, 3) to compare by address. In "within one cell" the
        // second step, 40 across and 20 down, is still in that cell, so the very same effect must
        // remain. The other paths visit (0, 3) at most once and never reach the comparison.
        const EffectObject* shown = nullptr;
        for (const Step& s : c.path) {
            r.rig.move(id, s.x, s.y);
            // The row is tested first, so cell() is not asked for row -1.
            EXPECT_EQ(mode.highlightedCell(), s.row < 0 ? nullptr : r.rig.cell(s.row, s.column));
            EXPECT_EQ(mode.highlight().effect() != nullptr, s.row >= 0);
            if (s.row == 0 && s.column == 3 && shown) {
                EXPECT_EQ(mode.highlight().effect(), shown) << "the highlight was made again";
            }
            if (s.row == 0 && s.column == 3)
                shown = mode.highlight().effect();
        }
        // The release repeats the last point of the path, or the wall at (4 * Cell, 0) when there
        // was no move, so it adds no step of its own.
        const double endX = c.path.empty() ? 4 * Cell : c.path.back().x;
        const double endY = c.path.empty() ? 0 : c.path.back().y;
        r.rig.up(id, endX, endY);
        EXPECT_EQ(r.rig.calls(), c.calls);
        EXPECT_EQ(r.observer.spent, c.calls.empty() ? Lines{} : Lines{"hammer"});
        // Without a call the hammer stays selected, ready for another touch.
        EXPECT_EQ(r.swapModeCurrent(), !c.calls.empty());
        if (c.calls.empty()) {
            EXPECT_EQ(r.rig.interaction().activeBooster(), "hammer");
        }
        EXPECT_EQ(mode.highlight().effect(), nullptr);
    }
}

TEST(BoosterInteractionTest, ARefusedOrCancelledPointBoosterStaysSelectedAndSpendsNothing) {
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "refused");
        // The answer is left unset here, so the uncancelled touch makes its call and is refused.
        BoosterRig r("cross");
        auto& mode = r.mode<CrossInteraction>();
        const int32_t id = r.rig.down(2 * Cell, 2 * Cell);
        ASSERT_NE(mode.highlight().effect(), nullptr);
        // The cancelled touch still gets its end, which must not count as a release over the cell:
        // no call may follow.
        if (cancelled) {
            r.rig.input.cancelTouch(id);
            r.rig.input.endInput(id);
            r.rig.input.process();
        } else {
            r.rig.up(id, 2 * Cell, 2 * Cell);
        }
        // A refusal is still a recorded call. The two runs differ here and must agree in
        // everything checked below.
        EXPECT_EQ(r.rig.calls(), cancelled ? Lines{} : Lines{"tryBoosterCross 2,2"});
        EXPECT_EQ(r.observer.spent, Lines{});
        EXPECT_EQ(r.rig.interaction().activeBooster(), "cross");
        EXPECT_EQ(r.rig.interaction().activeInteraction(), &mode);
        EXPECT_EQ(mode.highlightedCell(), nullptr);
        EXPECT_EQ(mode.highlight().effect(), nullptr);
    }
}

// The field itself takes the hammer, and one booster is spent; a hammer while the engine
// processes is refused by the field and stays.
TEST(BoosterInteractionTest, TheFieldMakesTheHammerOnlyWhileItWaitsForAMove) {
    for (bool processing : {false, true}) {
        SCOPED_TRACE(processing ? "processing" : "waiting");
        BoosterRig r("hammer");
        // Takes away the recording moves, so the tap reaches the field's own hammer. There is no
        // recorded call to compare then, and the spent list tells the outcome.
        r.rig.field().interaction.setMoves(nullptr);
        // Processing starts after the booster was selected, so what is refused is the tap and not
        // the selection.
        if (processing)
            r.rig.field().startProcessing();
        r.rig.tap(2, 2);
        EXPECT_EQ(r.observer.spent, processing ? Lines{} : Lines{"hammer"});
        EXPECT_EQ(r.swapModeCurrent(), !processing);
    }
}

TEST(BoosterInteractionTest, TheHandSwapsBySwipeOrByTwoTaps) {
    struct Case {
        const char* name;
        bool swipe;
        int32_t row, column;
        // For a swipe this is the finger's offset in view units; for taps it is the offset in
        // cells from the first tap to the second.
        double dx, dy;
        Lines calls;
    };
    // The swipe cases bracket the distance needed: 28.5 does nothing and 29.5 swaps. The move of
    // 40 to the left from (0, 0) is long enough but has no neighbour to swap with, so no call is
    // made.
    for (const Case& c : {
             Case{"swipe right", true, 2, 2, 29.5, 0, {"tryBoosterHand 2,2 2,3"}},
             Case{"swipe up", true, 2, 2, 0, -29.5, {"tryBoosterHand 2,2 1,2"}},
             Case{"short of the distance", true, 2, 2, 28.5, 0, {}},
             Case{"towards the edge", true, 0, 0, -40, 0, {}},
             Case{"taps left", false, 2, 2, -1, 0, {"tryBoosterHand 2,2 2,1"}},
             Case{"taps down", false, 2, 2, 0, 1, {"tryBoosterHand 2,2 3,2"}},
         }) {
        SCOPED_TRACE(c.name);
        BoosterRig r("hand");
        r.rig.setAnswer(true);
        auto& hand = r.mode<HandInteraction>();
        if (c.swipe) {
            const double x = c.column * Cell;
            const double y = c.row * Cell;
            const int32_t id = r.rig.down(x, y);
            r.rig.move(id, x + c.dx, y + c.dy);
            // One swipe a touch.
            if (!c.calls.empty())
                r.rig.move(id, x + 3 * c.dx, y + 3 * c.dy);
            // The swap has to come from the move, as the release is off the board. Released over
            // the cell, a swipe that was too short would count as a tap and select it, and the
            // highlight check at the end would fail.
            r.rig.up(id, AwayX, AwayY);
        } else {
            r.rig.tap(c.row, c.column);
            EXPECT_EQ(hand.highlightedCell(), r.rig.cell(c.row, c.column));
            // dy goes to the row and dx to the column: "taps left" has dx = -1, so the second tap
            // is at (2, 1).
            r.rig.tap(c.row + static_cast<int32_t>(c.dy), c.column + static_cast<int32_t>(c.dx));
        }
        EXPECT_EQ(r.rig.calls(), c.calls);
        EXPECT_EQ(r.observer.spent, c.calls.empty() ? Lines{} : Lines{"hand"});
        EXPECT_EQ(r.swapModeCurrent(), !c.calls.empty());
        EXPECT_EQ(hand.highlight().effect(), nullptr);
    }
}

TEST(BoosterInteractionTest, TheHandsSelectionMovesTogglesAndOutlivesCancelsAndRefusals) {
    // No answer is set, so any pair tried in this test is refused.
    BoosterRig r("hand");
    auto& hand = r.mode<HandInteraction>();
    r.rig.tap(2, 2);
    r.rig.tap(2, 4);
    EXPECT_EQ(hand.highlightedCell(), r.rig.cell(2, 4)) << "two columns away moves the selection";
    ASSERT_NE(hand.highlight().effect(), nullptr);
    EXPECT_EQ(hand.highlight().effect()->x(), 4 * Cell);

    // A cancelled touch and a release off the board keep it.
    int32_t id = r.rig.down(1 * Cell, 1 * Cell);
    r.rig.input.cancelTouch(id);
    r.rig.input.endInput(id);
    r.rig.input.process();
    EXPECT_EQ(hand.highlightedCell(), r.rig.cell(2, 4));
    id = r.rig.down(1 * Cell, 1 * Cell);
    r.rig.up(id, AwayX, AwayY);
    EXPECT_EQ(hand.highlightedCell(), r.rig.cell(2, 4));

    // A refused pair: the mode and the booster stay, nothing is spent.
    r.rig.tap(2, 3);
    EXPECT_EQ(r.rig.calls(), Lines{"tryBoosterHand 2,4 2,3"});
    EXPECT_EQ(r.observer.spent, Lines{});
    EXPECT_EQ(r.rig.interaction().activeInteraction(), &hand);
    EXPECT_EQ(r.rig.interaction().activeBooster(), "hand");

    // Tapped twice, a cell is selected and deselected; an empty cell is never selected.
    r.rig.tap(3, 3);
    r.rig.tap(3, 3);
    EXPECT_EQ(hand.highlightedCell(), nullptr);
    EXPECT_EQ(hand.highlight().effect(), nullptr);
    // Reading the calls also clears them, so the pair refused earlier is not seen again here.
    EXPECT_EQ(r.rig.calls(), Lines{});

    // Deselecting the booster clears the selection; selected again, the mode starts empty.
    r.rig.tap(3, 3);
    ASSERT_NE(hand.highlight().effect(), nullptr);
    r.rig.interaction().clickBooster("");
    EXPECT_EQ(hand.highlightedCell(), nullptr);
    EXPECT_EQ(hand.highlight().effect(), nullptr);
    r.rig.interaction().clickBooster("hand");
    // The mode is the same object as before, so its empty selection comes from being cleared, not
    // from being newly made.
    EXPECT_EQ(r.rig.interaction().activeInteraction(), &hand);
    EXPECT_EQ(hand.highlightedCell(), nullptr);
}

TEST(BoosterInteractionTest, ARefusedSwipeOfTheRealHandLeavesTheHandSelected) {
    // The chip at (0, 3) sits next to the wall: the engine takes no hand there.
    BoosterRig r("hand");
    r.rig.field().interaction.setMoves(nullptr);
    const int32_t id = r.rig.down(3 * Cell, 0);
    // A move of 40 is past the swipe distance and points from (0, 3) at the wall in (0, 4).
    r.rig.move(id, 3 * Cell + 40, 0);
    r.rig.up(id, AwayX, AwayY);
    EXPECT_EQ(r.observer.spent, Lines{});
    EXPECT_EQ(r.rig.interaction().activeBooster(), "hand");
    // The chip shows that it may not go there, once.
    Lines shown;
    for (const std::string& call : EffectCalls(r.rig.harness))
        if (call.rfind("default.ChipUnswappable(", 0) == 0)
            shown.push_back(call);
    EXPECT_EQ(shown.size(), 1u) << ::testing::PrintToString(EffectCalls(r.rig.harness));
    // Then a pair the engine takes.
    const int32_t next = r.rig.down(1 * Cell, 1 * Cell);
    r.rig.move(next, 1 * Cell, 1 * Cell + 40);
    r.rig.up(next, AwayX, AwayY);
    EXPECT_EQ(r.observer.spent, Lines{"hand"});
    EXPECT_TRUE(r.swapModeCurrent());
}

TEST(BoosterInteractionTest, TheShuffleRunsOnAReleaseOverTheBoardWhereverTheTouchBegan) {
    struct Case {
        const char* name;
        double fromX, fromY, toX, toY;
        bool shuffles;
    };
    // The wall counts as part of the board here, unlike for the hammer, because a shuffle needs no
    // target cell. The slide ends on a different cell from where it began and still shuffles.
    for (const Case& c : {
             Case{"tap", 1 * Cell, 1 * Cell, 1 * Cell, 1 * Cell, true},
             Case{"tap on the wall", 4 * Cell, 0, 4 * Cell, 0, true},
             Case{"slid across the board", 0, 0, 4 * Cell, 4 * Cell, true},
             Case{"released outside", 1 * Cell, 1 * Cell, AwayX, AwayY, false},
         }) {
        SCOPED_TRACE(c.name);
        BoosterRig r("shuffle");
        r.rig.setAnswer(true);
        // Called for its check alone: it fails the test if the shuffle's mode is not the current
        // one.
        r.mode<ShuffleInteraction>();
        const int32_t id = r.rig.down(c.fromX, c.fromY);
        r.rig.up(id, c.toX, c.toY);
        // The call carries no cell, so the place of the release decides whether it is made but is
        // not passed on.
        EXPECT_EQ(r.rig.calls(), c.shuffles ? Lines{"tryBoosterShuffle"} : Lines{});
        EXPECT_EQ(r.observer.spent, c.shuffles ? Lines{"shuffle"} : Lines{});
        EXPECT_EQ(r.swapModeCurrent(), c.shuffles);
    }
}

// A mode is made once and kept: selected again later, the same mode takes the touches.
TEST(BoosterInteractionTest, ABoostersModeIsMadeOnceForTheFieldsLife) {
    BoosterRig r("wand");
    // Taken before the booster is deselected, since afterwards the active mode is the swap mode.
    // The final comparison is by address, so an equal but newly made mode would not pass while the
    // first is alive.
    FieldInteractionMode* first = r.rig.interaction().activeInteraction();
    r.rig.interaction().clickBooster("");
    EXPECT_TRUE(r.swapModeCurrent());
    r.rig.interaction().clickBooster("wand");
    EXPECT_EQ(r.rig.interaction().activeInteraction(), first);
}

}  // namespace
}  // namespace match3
