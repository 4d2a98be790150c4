// The field's speech bubbles over the match screen in small (the 9 x 9 play level under a
// highlight overlay): the queue, the sticky bubble and the block of modal ones, the fades and
// skips of a shown bubble, its place in the band and its message's key lookup.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "display/events/EventDispatcher.h"
#include "display/events/UIEvent.h"
#include "display/events/UserInputController.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/script/SpeechInfo.h"
#include "match3/engine/script/SpeechManager.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/interaction/InteractionRig.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/field/screen/OverlayRig.h"
#include "match3/game/field/speech/FieldSpeechManager.h"
#include "match3/game/field/speech/SpeechPlaceGolden.h"
#include "match3/game/field/view/GameFieldView.h"
#include "support/LogCapture.h"
#include "text/TextManager.h"
#include "utils/ByteArray.h"

namespace match3 {
namespace {

// Sums of frames that are exact in binary.
constexpr double Appear = 0.25;
constexpr double Disappear = 0.5;
// Appear takes exactly four steps of this size and Disappear eight. Being binary fractions, the
// running sums reach the limits without rounding, so statuses can be checked at an exact frame and
// opacities compared with plain numbers.
constexpr double Frame = 0.0625;

// The speech manager under test is the field's own, so a bubble depends on the rig's field, view
// and overlay as well as on the process's text manager. Tests add requests through light, modal
// and sticky, move time with frames and read the outcome with shown and status.
class FieldSpeechManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.play();
        GameConstants& c = field().resources.gameConstants;
        c.SpeechAppearTime = Appear;
        c.SpeechDisappearTime = Disappear;
        // The padding of 10 and the offset of 20 come back as literals in the expected place of
        // the anchored bubble in AnchoredPlacesTakeTheSideThatFits, so change both places
        // together.
        c.SpeechPadding = 10;
        c.SpeechOffset = 20;
        // The text manager is shared by the whole process. It is emptied here and again in
        // TearDown, so no table passes from one test to another.
        texts.reset();
        texts.addLocalization("en-US", kestrel::Locale::Get("en-US"));
        // The header row names the key column and the locale. The text is quoted because it holds
        // a comma, which would otherwise end the field after "Hello".
        kestrel::ByteArray table =
            kestrel::ByteArray::fromString("id,en-US\nspeech.hello,\"Hello, <b>you</b>\"\n");
        texts.parseCSV(table);
        texts.select("en-US");
    }
    // The bubbles go first, while the rig, a member destroyed after TearDown, still has the
    // overlay they stand in.
    void TearDown() override {
        speech().reset();
        texts.reset();
    }

    GameField& field() { return rig.widget->presenter(); }
    FieldSpeechManager& speech() { return field().speech; }
    // The manager's step, then the tree's, where the shown bubble fades.
    void frames(double seconds) {
        // Runs one step per Frame begun: 4 for Appear, 2 for half of it, 8 for Disappear and 9 for
        // Disappear + Frame.
        for (double t = 0; t < seconds; t += Frame) {
            // Because the manager steps before the tree, a bubble whose fade ends in the tree's
            // step is still the shown one until the manager's next step. That is why tests wait
            // Disappear + Frame before they expect the next bubble or none.
            speech().update(Frame);
            rig.frame(Frame);
        }
    }
    // A touch start dispatched at the shown bubble's box.
    void touchBubble() {
        // Needs a shown bubble, as the pointer is not checked. The target is handed to the
        // dispatcher directly, so no hit test takes part; the swipe test below covers that path.
        kestrel::DisplayObject& node = speech().shown()->node();
        kestrel::UIEvent* event = kestrel::UIEvent::Make(kestrel::UIEvent::TouchBegin, true);
        // Our own reference keeps the event alive through the dispatch, until removeRef at the
        // end.
        event->addRef();
        const kestrel::EventDispatcherPtr dispatcher(kestrel::EventDispatcher::Take());
        event->prepareDispatch(node.firstChild(), 0, 0, 3);
        dispatcher->dispatch(*event, rig.root.get());
        event->removeRef();
    }
    std::string shown() {
        const SpeechObject* object = speech().shown();
        return object ? object->text() : "(none)";
    }
    // Gives -1 when nothing is shown, so a wrong expectation fails as a comparison instead of
    // reading through a null pointer.
    int32_t status() {
        const SpeechObject* object = speech().shown();
        return object ? object->status() : -1;
    }
    // A speech request as the engine makes it; the manager takes its own reference.
    void add(void (FieldSpeechManager::*adder)(const SpeechInfo&), const std::string& message,
             SpeechPositionBase* position = nullptr) {
        // The member pointer picks the kind of bubble, so the three kinds share the same making
        // and disposing of the request. Without a position the bubble stands at the middle of the
        // band.
        SpeechInfo* info = SpeechInfo::Make(message, position);
        (speech().*adder)(*info);
        info->dispose();
    }
    void light(const std::string& message) { add(&FieldSpeechManager::addLight, message); }
    void modal(const std::string& message) { add(&FieldSpeechManager::addModal, message); }
    void sticky(const std::string& message) { add(&FieldSpeechManager::addSticky, message); }

    testsupport::OverlayRig rig;
    kestrel::TextManager& texts = kestrel::TextManager::Instance();
};

TEST_F(FieldSpeechManagerTest, EdgeCases) {
    // The cases share one SetUp. The loop below resets the speech manager before each, but a case
    // that changes a constant, the overlay or the engine's sticky speech has to put it back
    // itself.
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a modal bubble behind a light one blocks at once",
         [&] {
             light("first");
             modal("second");
             // The block counts modal bubbles that are still waiting, not just the shown one. The
             // queue's length includes the shown bubble, hence 2.
             EXPECT_TRUE(speech().isBlocking());
             EXPECT_EQ(shown(), "first");
             EXPECT_EQ(speech().queued(), 2u);
         }},
        {"two modal bubbles block until the second has faded out",
         [&] {
             modal("one");
             modal("two");
             frames(Appear);
             // False means the touch was swallowed. The same call starts the fade-out of "one",
             // which is fully shown after the four steps of Appear.
             EXPECT_FALSE(speech().onTouched());
             frames(Disappear + Frame);
             EXPECT_EQ(shown(), "two");
             EXPECT_TRUE(speech().isBlocking()) << "the one left is modal";
             frames(Appear);
             EXPECT_FALSE(speech().onTouched());
             // Eight steps end the fade, but the ninth manager step is the one that removes the
             // bubble and lifts the block.
             frames(Disappear);
             EXPECT_TRUE(speech().isBlocking()) << "dead, not yet gone";
             frames(Frame);
             EXPECT_FALSE(speech().isBlocking());
             EXPECT_EQ(shown(), "(none)");
             EXPECT_TRUE(speech().onTouched());
         }},
        {"a touch in a light bubble's fade-in changes nothing and reaches the board",
         [&] {
             light("hi");
             frames(Appear / 2);
             // True lets the touch go on to the board. A light bubble ignores it until fully
             // shown, and two of the four fade-in steps give an opacity of 0.5.
             EXPECT_TRUE(speech().onTouched());
             EXPECT_EQ(status(), SpeechObject::StatusAppear);
             EXPECT_DOUBLE_EQ(speech().shown()->opacity(), 0.5);
             frames(Appear / 2);
             EXPECT_EQ(status(), SpeechObject::StatusStay);
             EXPECT_DOUBLE_EQ(speech().shown()->opacity(), 1);
         }},
        {"a touch in a modal bubble's fade-in fades it out from there and is swallowed",
         [&] {
             modal("stop");
             frames(Appear / 2);
             EXPECT_FALSE(speech().onTouched());
             const SpeechObject& object = *speech().shown();
             EXPECT_EQ(object.status(), SpeechObject::StatusDisappear);
             // The fade-out starts at the point that matches the opacity reached, so the bubble
             // does not jump. Half shown means a timer of 0.25 out of 0.5, and one more frame
             // gives 1 - 0.3125 / 0.5 = 0.375.
             EXPECT_DOUBLE_EQ(object.timer(), Disappear / 2);
             EXPECT_FALSE(object.takesTouches());
             frames(Frame);
             EXPECT_DOUBLE_EQ(object.opacity(), 1 - (Disappear / 2 + Frame) / Disappear);
         }},
        {"a sticky bubble gives way to a light one and comes back as a new bubble",
         [&] {
             sticky("always");
             frames(Appear);
             // This pointer stays usable while the sticky bubble fades out, as it is still the
             // shown one. It must not be read after the frames that remove it.
             const SpeechObject* first = speech().shown();
             EXPECT_TRUE(speech().shownIsSticky());
             EXPECT_TRUE(speech().onTouched());
             EXPECT_EQ(status(), SpeechObject::StatusStay) << "touches never skip it";
             light("news");
             // A new request starts the sticky bubble's fade at once, without a touch. The flag on
             // the old object is cleared, while the sticky request itself stays with the manager
             // and is shown again once the queue has run out.
             EXPECT_EQ(status(), SpeechObject::StatusDisappear);
             EXPECT_FALSE(first->sticky);
             frames(Disappear + Frame);
             EXPECT_EQ(shown(), "news");
             frames(Appear);
             speech().onTouched();
             frames(Disappear + Frame);
             EXPECT_EQ(shown(), "always");
             EXPECT_TRUE(speech().shownIsSticky());
             EXPECT_TRUE(speech().shown()->sticky);
             // The ninth step makes the new bubble and gives it one frame of fade-in, 0.0625 of
             // 0.25, so it is still appearing.
             EXPECT_EQ(status(), SpeechObject::StatusAppear);
         }},
        {"clearAll leaves a light bubble in its fade-in, shown until touched",
         [&] {
             light("hold on");
             frames(Appear / 2);
             speech().clearAll();
             // Thirty-two steps pass and the bubble still stands: a light bubble has no time limit
             // of its own here, and clearAll did not mark it to go after its fade-in.
             frames(2);
             EXPECT_EQ(shown(), "hold on");
             EXPECT_EQ(status(), SpeechObject::StatusStay);
             speech().onTouched();
             EXPECT_EQ(status(), SpeechObject::StatusDisappear);
         }},
        {"clearAll keeps the shown bubble; the block lifts when it has died",
         [&] {
             light("a");
             modal("b");
             light("c");
             frames(Appear);
             speech().clearAll();
             // Of the three, "b" and "c" are dropped and the shown "a" is left. The block that "b"
             // raised outlives it and ends when "a" is removed, although "a" is a light bubble.
             EXPECT_EQ(speech().queued(), 1u);
             EXPECT_TRUE(speech().isBlocking());
             EXPECT_EQ(status(), SpeechObject::StatusDisappear) << "a shown one is skipped";
             frames(Disappear);
             EXPECT_TRUE(speech().isBlocking());
             frames(Frame);
             EXPECT_FALSE(speech().isBlocking());
             EXPECT_EQ(shown(), "(none)");
         }},
        {"clearAll takes a sticky bubble away",
         [&] {
             sticky("s");
             frames(Appear);
             speech().clearAll();
             // With the sticky request gone too, nothing returns after the fade, unlike in the
             // case above where a light bubble replaced it.
             EXPECT_EQ(speech().stickyBubble(), nullptr);
             frames(Disappear + Frame);
             EXPECT_EQ(shown(), "(none)");
         }},
        {"a text key is looked up; a missing one shows between percent signs",
         [&] {
             // A leading # marks the rest as a text key. The last message holds a # further on and
             // is shown as it stands, markup included.
             light("#speech.hello");
             EXPECT_EQ(shown(), "Hello, <b>you</b>");
             speech().reset();
             light("#speech.none");
             EXPECT_EQ(shown(), "%speech.none%");
             speech().reset();
             light("Plain <b>markup</b> #1");
             EXPECT_EQ(shown(), "Plain <b>markup</b> #1");
         }},
        {"a touch start on a light bubble itself dismisses it once it is fully shown",
         [&] {
             light("tap me");
             // A touch on the bubble itself follows the same rule as onTouched: it is ignored in
             // the fade-in and starts the fade-out afterwards.
             touchBubble();
             EXPECT_EQ(status(), SpeechObject::StatusAppear);
             frames(Appear);
             touchBubble();
             EXPECT_EQ(status(), SpeechObject::StatusDisappear);
         }},
        {"a reload brings back the engine's sticky speech alone",
         [&] {
             modal("gone");
             field().engine->speech().changeSticky(SpeechInfo::Make("kept", nullptr));
             speech().reloadFromEngine();
             EXPECT_FALSE(speech().isBlocking());
             EXPECT_EQ(speech().queued(), 0u);
             EXPECT_EQ(shown(), "kept");
             EXPECT_TRUE(speech().shownIsSticky());
             // The engine lives on for the cases that follow, so its sticky speech is taken off
             // again.
             field().engine->speech().changeSticky(nullptr);
         }},
        {"a modal bubble skipped at once with no appear time still fades out and goes",
         [&] {
             // The appear time is read when the bubble is made, so 0 is needed just around the
             // modal call, and the usual value is back for the later cases.
             field().resources.gameConstants.SpeechAppearTime = 0;
             modal("quick");
             field().resources.gameConstants.SpeechAppearTime = Appear;
             EXPECT_FALSE(speech().onTouched());
             EXPECT_EQ(status(), SpeechObject::StatusDisappear);
             // With no appear time there is no share of it to carry over, and the fade-out starts
             // from 0 and runs in full. A NaN from 0 / 0 would fail this comparison.
             EXPECT_EQ(speech().shown()->timer(), 0);
             frames(Disappear + Frame);
             EXPECT_FALSE(speech().isBlocking());
         }},
        {"bubbles left without an overlay are dropped rather than holding the engine",
         [&] {
             sticky("s");
             modal("m");
             field().setOverlay(nullptr);
             testing_support::LogCapture log;
             // One manager step without an overlay drops the sticky and the modal bubble together
             // and lifts the block, with a single warning for both.
             speech().update(Frame);
             // Put back before the checks, so that the later cases have an overlay even when an
             // expectation here fails.
             field().setOverlay(rig.overlay.get());
             EXPECT_FALSE(speech().isBlocking());
             EXPECT_EQ(speech().queued(), 0u);
             EXPECT_EQ(shown(), "(none)");
             ASSERT_EQ(log.at("warning").size(), 1u);
             EXPECT_EQ(log.at("warning")[0].text,
                       "the speech bubbles are dropped: the field has no overlay or view to "
                       "show them in");
         }},
        {"reset drops everything at once",
         [&] {
             sticky("s");
             modal("m");
             speech().reset();
             EXPECT_FALSE(speech().isBlocking());
             EXPECT_EQ(speech().queued(), 0u);
             EXPECT_EQ(speech().stickyBubble(), nullptr);
             // No frame runs after reset, so the bubble's node has to leave the overlay within the
             // call itself.
             EXPECT_EQ(rig.overlay->primaryFieldObject().firstChild(), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        speech().reset();
        c.run();
    }
}

// A swipe of one cell to the right that starts on the shown bubble's middle, through the
// input controller, so that what the touch hits decides where it goes.
TEST_F(FieldSpeechManagerTest, ALightBubbleHandsItsTouchesToTheBoardAModalOneKeepsThem) {
    struct Case {
        const char* name;
        bool modal;
        const char* booster;
        std::vector<std::string> calls;
        const char* boosterAfter;
    };
    // The bubble stands on the board's middle, the centre of cell (4, 4).
    const Case cases[] = {
        {"a swipe from a light bubble swaps", false, "", {"trySwap 4,4 4,5"}, ""},
        {"a modal bubble keeps the swipe", true, "", {}, ""},
        {"with a booster, a light bubble's touch uses it where the finger lifts",
         false,
         "hammer",
         {"tryBoosterHammer 4,5"},
         "hammer"},
        {"with a booster, a modal bubble's touch keeps it armed", true, "hammer", {}, "hammer"},
    };
    testsupport::RecordingMoves moves;
    // The recorder stands in for the moves the board would try, and each call is kept as text with
    // row and column. It is a local object, so it is detached at the end of the test before it
    // goes out of scope.
    field().setInteractive(true);
    field().interaction.setMoves(&moves);
    kestrel::UserInputController input(rig.root.get());
    input.resize(720, 720, 720, 720);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        speech().reset();
        moves.calls.clear();
        field().interaction.clickBooster(c.booster);
        ASSERT_EQ(field().interaction.activeBooster(), c.booster);
        if (c.modal)
            modal("Hello");
        else
            light("Hello");
        // The bubble has to be fully shown, since a light one in its fade-in would not be skipped
        // by the touch.
        frames(Appear);
        ASSERT_EQ(status(), SpeechObject::StatusStay);
        // Cleared a second time so that the list compared below holds just what the swipe caused,
        // not what arming the booster may have recorded.
        moves.calls.clear();
        // The bubble's node has its origin at the bubble's middle, and localToGlobal turns that
        // point into root coordinates in place.
        kestrel::Point2D at(0, 0);
        speech().shown()->node().localToGlobal(at);
        // One column as drawn: the cell size times the content's scale. The finger thus moves from
        // cell (4, 4) to (4, 5).
        const double cell =
            field().constants.CellSize * field().view->content().transform().scaleX();
        const int32_t id = input.beginInput();
        input.moveTouch(id, at.x, at.y);
        input.beginTouch(id);
        // Processed before the finger moves, so the status check sees the effect of the touch
        // start alone.
        input.process();
        EXPECT_EQ(status(), SpeechObject::StatusDisappear) << "the touch skipped the bubble";
        input.moveTouch(id, at.x + cell, at.y);
        input.process();
        input.endTouch(id);
        input.endInput(id);
        input.process();
        EXPECT_EQ(moves.calls, c.calls);
        EXPECT_EQ(field().interaction.activeBooster(), c.boosterAfter);
        field().interaction.clickBooster("");
    }
    field().interaction.setMoves(nullptr);
}

TEST_F(FieldSpeechManagerTest, ABubbleHoldsItsPositionFromRequestToDisposal) {
    SpeechAbsPosition* position = SpeechAbsPosition::Make(1, 1);
    // The test's own reference keeps the position alive, so its count can still be read when both
    // bubbles are gone.
    position->addRef();
    add(&FieldSpeechManager::addLight, "a", position);
    add(&FieldSpeechManager::addModal, "b", position);
    // One reference is the test's and one belongs to each bubble. The queued "b" holds the
    // position just as the shown "a" does, so the count falls to 2 and then to 1 as they go.
    EXPECT_EQ(position->refs(), 3);
    frames(Appear);
    speech().onTouched();
    frames(Disappear + Frame);
    EXPECT_EQ(position->refs(), 2) << "the first bubble has gone";
    speech().reset();
    EXPECT_EQ(position->refs(), 1);
    position->removeRef();
}

TEST_F(FieldSpeechManagerTest, ShownBubblesStandInTheOverlaysFieldLayer) {
    light("Hello");
    const SpeechObject& object = *speech().shown();
    EXPECT_EQ(object.node().parent(), &rig.overlay->primaryFieldObject());
    EXPECT_EQ(object.node().transform().x(), 0);
    // Field point 0, speech point 0 (a request without a position too): the band's middle.
    EXPECT_EQ(object.node().transform().y(), 0);
    EXPECT_GT(object.bubbleHeight(), SpeechObject::BackgroundPadding + SpeechObject::TextPadding);
}

TEST_F(FieldSpeechManagerTest, AbsolutePlacesAreHeldInsideTheBand) {
    for (const golden::SpeechAbsolutePlace& c : golden::SpeechAbsolutePlaces) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(SpeechObject::PlaceAbsolute(c.height, c.fieldPoint, c.speechPoint), c.y);
    }
    // Through a shown bubble: field point 1, speech point 1.
    SpeechAbsPosition* position = SpeechAbsPosition::Make(1, 1);
    add(&FieldSpeechManager::addLight, "Bottom", position);
    const SpeechObject& object = *speech().shown();
    // The band reaches from -540 to 540 around its middle and y is the bubble's middle. A bubble
    // 200 high would stand at 440, its lower edge exactly on the band's.
    EXPECT_DOUBLE_EQ(object.node().transform().y(), 540 - object.bubbleHeight() / 2);
}

TEST_F(FieldSpeechManagerTest, AnchoredPlacesTakeTheSideThatFits) {
    for (const golden::SpeechAnchoredPlace& c : golden::SpeechAnchoredPlaces) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(
            SpeechObject::PlaceAnchored(c.height, c.top, c.bottom, c.align, c.margin, c.gap), c.y);
    }
    // Through a shown bubble of eleven lines over the board's top row, asked to stand over it:
    // the space above is too small, so it goes below the row.
    SpeechAnchor* anchor = SpeechAnchor::Make(SpeechAnchor::AlignOver);
    add(&FieldSpeechManager::addLight, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11", anchor);
    const SpeechObject& object = *speech().shown();
    GameFieldView& view = *field().view;
    // Cell edges are measured from the view's centre here, the same origin as the bubble's y.
    const double centre = view.center().transform().y();
    const double top = view.getCellTop(0) - centre, bottom = view.getCellBottom(0) - centre;
    const double h = object.bubbleHeight();
    // Guards the fixture: if the row left room above, the bubble would stand there and the
    // expected place below the row would be wrong.
    ASSERT_LE(top + 540 + 2 * 10, h) << "the fixture's row leaves no room above";
    const double gap = 20 * view.content().transform().scaleY();
    // The bubble hangs below the row by the scaled offset, or by less where the band's end and its
    // padding of 10 leave less space. With a bottom of -380, a height of 300 and a scale of 1, the
    // space is 610, the gap 20 and y = -380 + 20 + 150 = -210.
    EXPECT_DOUBLE_EQ(object.node().transform().y(),
                     bottom + std::min(540 - bottom - 10 - h, gap) + h / 2);
}

}  // namespace
}  // namespace match3
