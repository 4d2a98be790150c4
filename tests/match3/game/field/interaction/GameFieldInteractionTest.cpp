// The field's input router: activation, the one tracked touch and its root listeners, board
// coordinates, the booster selection and its reset touch, the swap lock and the think times.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Device.h"
#include "config/DeveloperData.h"
#include "display/events/EventDispatcher.h"
#include "display/events/KeyEvent.h"
#include "display/events/UIEvent.h"
#include "error/KestrelError.h"
#include "match3/engine/field/FieldRegion.h"
#include "match3/game/field/interaction/InteractionRig.h"

namespace match3 {
namespace {

using testsupport::InteractionRig;
using Lines = std::vector<std::string>;

constexpr double Cell = InteractionRig::CellSize;
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(GameFieldInteractionTest, FindCellMapsBoardPointsOntoCellsWithBoundariesGoingUp) {
    InteractionRig rig;
    struct Case {
        double x, y;
        int32_t row, column;  // -1: none
    };
    for (const Case& c : {
             Case{-57, 0, 0, 0},
             Case{57, 0, 0, 1},
             Case{56.999, 0, 0, 0},
             Case{0, 57, 1, 0},
             Case{4 * Cell + 56.9, 4 * Cell, 4, 4},
             Case{-57.001, 0, -1, -1},
             Case{4 * Cell + 57, 0, -1, -1},
             Case{NaN, 0, -1, -1},
             Case{0, NaN, -1, -1},
             Case{Inf, 0, -1, -1},
             Case{0, -Inf, -1, -1},
             Case{2000000000, 0, -1, -1},
             Case{0, -2000000000, -1, -1},
         }) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(rig.interaction().findCell(c.x, c.y),
                  c.row < 0 ? nullptr : rig.cell(c.row, c.column));
    }
}

TEST(GameFieldInteractionTest, TheRouterIsActiveWhileInteractiveWithALiveBoard) {
    InteractionRig rig;
    GameFieldInteraction& router = rig.interaction();
    EXPECT_TRUE(router.active());
    EXPECT_EQ(router.activeInteraction(), &rig.swap());
    rig.tap(1, 1);
    ASSERT_NE(rig.swap().highlightedCell(), nullptr);
    const int32_t id = rig.down(2 * Cell, 2 * Cell);
    ASSERT_EQ(router.root(), rig.stage.get());

    // Dropping the flag cancels the touch, deactivates the mode and clears the booster.
    rig.boosterReports();
    rig.field().setInteractive(false);
    EXPECT_FALSE(router.active());
    EXPECT_EQ(router.activeInteraction(), nullptr);
    EXPECT_EQ(router.activeTouch(), -1);
    EXPECT_EQ(router.root(), nullptr);
    EXPECT_EQ(rig.swap().highlightedCell(), nullptr);
    EXPECT_EQ(rig.boosterReports(), Lines{"onBoosterSelected "});
    // The rest of that touch, and new ones, reach nothing.
    rig.move(id, 2 * Cell + 40, 2 * Cell);
    rig.up(id, 2 * Cell + 40, 2 * Cell);
    rig.tap(1, 1);
    EXPECT_EQ(rig.calls(), Lines{});
    EXPECT_EQ(rig.swap().highlightedCell(), nullptr);

    rig.field().setInteractive(true);
    EXPECT_EQ(router.activeInteraction(), &rig.swap());
    rig.field().reset();
    EXPECT_FALSE(router.active()) << "a reset takes the live board away";
}

TEST(GameFieldInteractionTest, TheRootListensExactlyWhileATouchIsTrackedAndClaimsAreMarked) {
    InteractionRig rig;
    std::vector<bool> claimed;
    auto marks = kestrel::EventListener::Make([&](kestrel::UIEvent& e) {
        const kestrel::Value* extra = e.getExtra(GameFieldInteraction::InteractProcessed);
        claimed.push_back(extra && extra->isBool() && extra->asBool());
    });
    rig.stage->addListener(kestrel::UIEvent::TouchBegin, marks);

    // On a cell: claimed. Inside the view but off the board: tracked all the same.
    for (double x : {0.0, -150.0}) {
        const int32_t id = rig.down(x, 0);
        EXPECT_NE(rig.interaction().activeTouch(), -1);
        EXPECT_EQ(rig.interaction().root(), rig.stage.get());
        rig.up(id, x, 0);
        EXPECT_EQ(rig.interaction().activeTouch(), -1);
        EXPECT_EQ(rig.interaction().root(), nullptr);
    }
    EXPECT_EQ(claimed, (std::vector<bool>{true, false}));
}

// A view outside every stage is its own root: it keeps its touch but puts no listener on
// itself for the end, and a booster selected then has no reset listener.
TEST(GameFieldInteractionTest, AViewNotUnderAStageTakesNoRootListeners) {
    InteractionRig rig;
    rig.view().removeFromParent();
    kestrel::UIEvent* event = kestrel::UIEvent::Make(kestrel::UIEvent::TouchBegin, true);
    event->addRef();
    const kestrel::EventDispatcherPtr dispatcher(kestrel::EventDispatcher::Take());
    event->prepareDispatch(&rig.view(), InteractionRig::StageX(0), InteractionRig::StageY(0), 7);
    dispatcher->dispatch(*event, &rig.view());
    event->removeRef();
    EXPECT_EQ(rig.interaction().activeTouch(), 7);
    EXPECT_EQ(rig.interaction().root(), nullptr);
    EXPECT_EQ(rig.swap().captureCell(), rig.cell(0, 0));
    rig.interaction().clickBooster("hammer");
    EXPECT_EQ(rig.interaction().activeBooster(), "hammer");
    EXPECT_EQ(rig.interaction().boosterResetRoot(), nullptr);
    EXPECT_EQ(rig.interaction().activeTouch(), -1) << "the booster still cancels the touch";
}

// A second finger touching while the first is tracked is not seen, neither its begin, moves
// nor end; the first one swipes afterwards as usual.
TEST(GameFieldInteractionTest, ASecondFingerHasNoEffect) {
    InteractionRig rig;
    const int32_t first = rig.down(0, 0);
    const int32_t tracked = rig.interaction().activeTouch();
    const int32_t second = rig.down(3 * Cell, 3 * Cell);
    rig.move(second, 3 * Cell + 40, 3 * Cell);
    rig.up(second, 3 * Cell + 40, 3 * Cell);
    EXPECT_EQ(rig.calls(), Lines{});
    EXPECT_EQ(rig.interaction().activeTouch(), tracked);
    EXPECT_EQ(rig.swap().captureCell(), rig.cell(0, 0));
    rig.move(first, 0, 40);
    rig.up(first, 0, 40);
    EXPECT_EQ(rig.calls(), Lines{"trySwap 0,0 1,0"});
}

TEST(GameFieldInteractionTest, ABoosterSelectedDuringATouchCancelsItForTheSwapMode) {
    InteractionRig rig;
    const int32_t id = rig.down(2 * Cell, 2 * Cell);
    rig.boosterReports();
    rig.field().interaction.clickBooster("hammer");
    EXPECT_EQ(rig.boosterReports(), Lines{"onBoosterSelected hammer"});
    EXPECT_EQ(rig.interaction().activeBooster(), "hammer");
    EXPECT_NE(rig.interaction().activeInteraction(), &rig.swap());
    ASSERT_NE(rig.interaction().activeInteraction(), nullptr);
    EXPECT_EQ(rig.interaction().activeTouch(), -1);
    EXPECT_EQ(rig.interaction().root(), nullptr);
    EXPECT_EQ(rig.interaction().boosterResetRoot(), rig.stage.get());
    rig.move(id, 2 * Cell + 40, 2 * Cell);
    rig.up(id, 2 * Cell + 40, 2 * Cell);
    EXPECT_EQ(rig.calls(), Lines{});

    // The same id again, or none, returns to the swap mode; another switches directly.
    struct Step {
        const char* booster;
        const char* selected;
        bool swapMode;
    };
    for (const Step& s : {Step{"hammer", "", true}, Step{"cross", "cross", false},
                          Step{"wand", "wand", false}, Step{"", "", true}}) {
        SCOPED_TRACE(s.booster);
        rig.interaction().clickBooster(s.booster);
        EXPECT_EQ(rig.interaction().activeBooster(), s.selected);
        EXPECT_EQ(rig.interaction().activeInteraction() == &rig.swap(), s.swapMode);
        EXPECT_EQ(rig.interaction().boosterResetRoot() != nullptr, !s.swapMode);
    }
}

TEST(GameFieldInteractionTest, ATouchOutsideThePrimaryFieldOnlyDeselectsTheBooster) {
    InteractionRig rig;
    int heard = 0;
    auto button = kestrel::EventListener::Make([&](kestrel::UIEvent&) { ++heard; });
    rig.other->addListener(kestrel::UIEvent::TouchBegin, button);

    // Inside the widget the booster stays.
    rig.interaction().clickBooster("hammer");
    rig.tap(2, 2);
    EXPECT_EQ(rig.interaction().activeBooster(), "hammer");

    rig.boosterReports();
    rig.tapStage(900, 50);
    EXPECT_EQ(heard, 0) << "swallowed";
    EXPECT_EQ(rig.interaction().activeBooster(), "");
    EXPECT_EQ(rig.boosterReports(), Lines{"onBoosterSelected "});
    EXPECT_EQ(rig.interaction().activeInteraction(), &rig.swap());
    EXPECT_EQ(rig.interaction().boosterResetRoot(), nullptr);
    // With no booster the button hears its touches again.
    rig.tapStage(900, 50);
    EXPECT_EQ(heard, 1);
}

TEST(GameFieldInteractionTest, AnUnknownBoosterIsRefusedWithNothingChanged) {
    InteractionRig rig;
    rig.interaction().clickBooster("hammer");
    rig.boosterReports();
    try {
        rig.interaction().clickBooster("anvil");
        FAIL() << "no error";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_STREQ(e.what(), "Unknown booster: anvil");
    }
    EXPECT_EQ(rig.boosterReports(), Lines{});
    EXPECT_EQ(rig.interaction().activeBooster(), "hammer");
    EXPECT_NE(rig.interaction().boosterResetRoot(), nullptr);
}

TEST(GameFieldInteractionTest, ASwapLockKeepsBoostersAndTheCellsOutsideItsRegionClosed) {
    InteractionRig rig;
    GameFieldInteraction& router = rig.interaction();
    FieldRegion region;
    region.add(2, 2);
    region.add(2, 3);
    router.lockSwap(region, "hard");
    EXPECT_EQ(router.lockedType(), "hard");
    EXPECT_TRUE(router.isCellAvailable(rig.cell(2, 3)));
    EXPECT_FALSE(router.isCellAvailable(rig.cell(1, 2)));
    EXPECT_FALSE(router.isCellAvailable(nullptr));
    router.clickBooster("hammer");
    EXPECT_EQ(router.activeBooster(), "");

    // Swipes and selections keep inside the region.
    for (double dy : {-40.0, 0.0}) {
        const int32_t id = rig.down(2 * Cell, 2 * Cell);
        rig.move(id, 2 * Cell + (dy == 0 ? 40 : 0), 2 * Cell + dy);
        rig.up(id, 590, 690);
    }
    EXPECT_EQ(rig.calls(), Lines{"trySwap 2,2 2,3"});
    rig.tap(1, 2);
    EXPECT_EQ(rig.swap().highlightedCell(), nullptr);

    router.unlockSwap();
    EXPECT_FALSE(router.swapLocked());
    EXPECT_TRUE(router.isCellAvailable(rig.cell(1, 2)));
}

// The think time runs from the activation to the first move made through the interaction.
TEST(GameFieldInteractionTest, AMadeMoveEndsTheThinkTimeAndClearsTheBooster) {
    InteractionRig rig;
    auto& clock = rig.harness.host().clock();
    rig.field().setInteractive(false);
    rig.field().setInteractive(true);
    clock.advance(1230);
    rig.setAnswer(true);
    rig.interaction().clickBooster("hammer");
    rig.interaction().clickBooster("");
    const int32_t id = rig.down(2 * Cell, 2 * Cell);
    rig.move(id, 2 * Cell + 40, 2 * Cell);
    rig.up(id, 590, 690);
    ASSERT_EQ(rig.calls(), Lines{"trySwap 2,2 2,3"});
    ASSERT_NE(rig.interaction().timings(), nullptr);
    EXPECT_EQ(rig.interaction().timings()->queued(), (std::vector<int32_t>{123}));
    EXPECT_EQ(rig.interaction().activeInteraction(), &rig.swap());
    EXPECT_EQ(rig.interaction().activeBooster(), "");
    // The next move, without a new activation, is not timed.
    clock.advance(500);
    rig.tap(0, 0);
    rig.tap(0, 1);
    EXPECT_EQ(rig.calls(), Lines{"trySwap 0,0 0,1"});
    EXPECT_EQ(rig.interaction().timings()->queued().size(), 1u);
}

// Presses Enter (with Shift when asked) on the field's view, as the scene's key walk does.
void PressEnter(GameFieldView& view, bool shift) {
    kestrel::platform::KeyEvent native;
    native.keyCode = 13;
    native.down = true;
    native.shiftKey = shift;
    kestrel::KeyEvent* event = kestrel::KeyEvent::Make(kestrel::KeyEvent::Keyboard, false, native);
    event->addRef();
    const kestrel::EventDispatcherPtr dispatcher(kestrel::EventDispatcher::Take());
    event->prepareDispatch(&view, NaN, NaN, -1);
    dispatcher->dispatch(*event, &view);
    event->removeRef();
}

// The best-move key and the click destroy need the developer flag, and exist only in
// developer builds: elsewhere the view hears no keys and a Control click is a plain click.
TEST(GameFieldInteractionTest, TheDeveloperPowersExistOnlyInDeveloperBuildsBehindTheFlag) {
    InteractionRig rig;
    EXPECT_EQ(rig.view().keyboardListener(), kestrel::DeveloperData::DeveloperBuild);
    kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
    keys.keyDown(17);
    rig.tap(2, 2);
    PressEnter(rig.view(), true);
    EXPECT_EQ(rig.calls(), Lines{}) << "without the flag";
#if defined(GEMVALE_DEVELOPER)
    kestrel::DeveloperData& developer = kestrel::DeveloperData::Instance();
    developer.write("developer", true);
    keys.keyDown(18);
    rig.tap(1, 1);
    keys.keyUp(18);
    keys.keyUp(17);
    rig.tap(0, 0);
    EXPECT_EQ(rig.calls(), Lines{"tryDebugDestroy 1,1 cascade"});
    // The engine waits for a move: Enter plays the best one; a field that is not the player's
    // hears nothing.
    PressEnter(rig.view(), false);
    EXPECT_EQ(rig.calls(), Lines{"submitMove swap"});
    rig.field().setInteractive(false);
    PressEnter(rig.view(), true);
    EXPECT_EQ(rig.calls(), Lines{});
    developer.write("developer", nullptr);
#endif
    keys.keyUp(17);
}

}  // namespace
}  // namespace match3
