// The shoutouts of a field over the board store's "game.config.shoutouts": starting, the queue
// behind modal shoutouts, the end of each (its animations in the field's list), reset, the
// opponent's field, the per-language libraries, the built-in texts with their extras, and the
// nodes that cannot be animated or animate too long.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/atlas/DisplayCollection.h"
#include "display/scene/Scene.h"
#include "display/scene/SceneContainer.h"
#include "display/text/Text.h"
#include "match3/engine/Match3Engine.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/shoutout/Shoutout.h"
#include "match3/game/field/shoutout/ShoutoutController.h"
#include "match3/game/field/shoutout/ShoutoutNode.h"
#include "match3/game/field/shoutout/ShoutoutTexts.h"
#include "match3/game/field/view/GameFieldView.h"
#include "math/AABB.h"
#include "math/Point2D.h"
#include "math/Transform2D.h"
#include "shell/ApplicationContext.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;
using Lines = std::vector<std::string>;

// Drives a field frame by frame and checks which shoutouts run, wait and block after each step.
// The fixture sets up the player's field; a test starts a shoutout by its id and then advances the
// harness, because, apart from a reset, finished shoutouts end and waiting ones start only in an
// update. The tests compare state kept in three places: the controller's running and queued lists,
// the field's list of animations, and the layer holding the nodes' views. Tests that show several
// shoutouts on one field reset the controller first, which drops running shoutouts but keeps
// waiting ones.
constexpr const char* Demo = GEMVALE_TEST_DATA "/../../data/levels/demo.match3";
constexpr double Frame = 1.0 / 60;

// GoogleTest makes a new fixture object for each test, so the queue, the running list and the
// captured log never carry over from one test to the next; only rounds inside one test share them.
class ShoutoutControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        // Makes this the player's field. Without it a shoutout that does not show on the
        // opponent's field, such as "WellDone", would be refused.
        field().setInteractive(true);
    }

    GameField& field() { return harness.field(); }
    ShoutoutController& shoutouts() { return field().shoutouts(); }
    // Copies the ids in the controller's order, which is the order of starting, so one comparison
    // checks both which shoutouts run and their sequence.
    Lines running() {
        Lines ids;
        for (const Shoutout* shoutout : shoutouts().running())
            ids.push_back(shoutout->id());
        return ids;
    }
    // The cast gives null for a child that is not a text, so a null answer has to be ruled out
    // before the result is read.
    kestrel::Text* text(const ShoutoutNode& node, const std::string& name) {
        return dynamic_cast<kestrel::Text*>(node.content()->findChildByName(name));
    }
    // Keeps the texts of one level and one sender, in logged order. The sender matters because a
    // failing effect script logs under "lua" while the controller logs under "shoutouts".
    Lines logged(const std::string& level, const std::string& sender) const {
        Lines out;
        for (const auto& line : log.at(level))
            if (line.sender == sender)
                out.push_back(line.text);
        return out;
    }

    FieldHarness harness;
    // Declared after the harness, so it is built after it and destroyed before it; both exist by
    // the time SetUp starts the field.
    testing_support::LogCapture log;
};

// Each of "Modal" and "Note" animates for 1 s; "Empty" has no symbols.
TEST_F(ShoutoutControllerTest, ModalShoutoutsMakeLaterOnesWaitUntilTheirLastAnimationEnds) {
    // The ids are started back to back with no update between them, so the two "at start" fields
    // show what startShoutout alone decides: run now or join the queue.
    struct Case {
        const char* name;
        Lines started;
        Lines runningAtStart;
        size_t queuedAtStart;
        // After one frame, 1.1 s and 2.2 s of frames.
        Lines afterFrame, afterOne, afterTwo;
        bool blockingAfterOne;
    };
    // In the last case the first "Modal" runs from 0 to 1 s with three waiting. At 1 s "Note" and
    // the second "Modal" start together, and that modal one stops the draining, so the last "Note"
    // waits until about 2 s and still runs at 2.2 s.
    for (const Case& c : {
             Case{"a note while a modal one runs waits",
                  {"Modal", "Note"},
                  {"Modal"},
                  1,
                  {"Modal"},
                  {"Note"},
                  {},
                  false},
             Case{"a modal one while a note runs starts",
                  {"Note", "Modal"},
                  {"Note", "Modal"},
                  0,
                  {"Note", "Modal"},
                  {},
                  {},
                  false},
             Case{"two modal ones run one after the other",
                  {"Modal", "Modal"},
                  {"Modal"},
                  1,
                  {"Modal"},
                  {"Modal"},
                  {},
                  true},
             Case{"a modal one without symbols holds until the next update",
                  {"Empty", "Note"},
                  {"Empty"},
                  1,
                  {"Note"},
                  {},
                  {},
                  false},
             Case{"the queue drains up to and including the next modal one",
                  {"Modal", "Note", "Modal", "Note"},
                  {"Modal"},
                  3,
                  {"Modal"},
                  {"Note", "Modal"},
                  {"Note"},
                  true},
         }) {
        SCOPED_TRACE(c.name);
        // The four cases before the last end with nothing running or waiting, which each next
        // round relies on: a reset would not clear a shoutout left in the queue.
        shoutouts().reset();
        harness.step(0);
        // Starting answers true for a shoutout that only joins the queue as well, not just for one
        // that shows at once.
        for (const std::string& id : c.started)
            ASSERT_TRUE(shoutouts().startShoutout(id));
        EXPECT_EQ(running(), c.runningAtStart);
        EXPECT_EQ(shoutouts().queued(), c.queuedAtStart);
        EXPECT_TRUE(shoutouts().isBlocking() || c.started[0] == "Note");
        harness.step(Frame);
        EXPECT_EQ(running(), c.afterFrame);
        // One frame has already passed, so it is taken off to reach 1.1 s in total: past the end
        // of a 1 s animation, yet well before the end of one that started behind it.
        harness.run(1.1 - Frame, Frame);
        EXPECT_EQ(running(), c.afterOne);
        EXPECT_EQ(shoutouts().isBlocking(), c.blockingAfterOne);
        harness.run(1.1, Frame);
        EXPECT_EQ(running(), c.afterTwo);
    }
    // The last case leaves its final "Note" running from about 2 s; going on to 3.3 s lets it end,
    // so the controller can be checked when idle.
    harness.run(1.1, Frame);
    EXPECT_EQ(running(), Lines{});
    EXPECT_EQ(shoutouts().queued(), 0u);
    EXPECT_FALSE(shoutouts().isBlocking());
    EXPECT_EQ(shoutouts().layer().firstChild(), nullptr);
}

TEST_F(ShoutoutControllerTest, ResetEndsTheRunningOnesAtOnceAndTheWaitingOneStartsAtTheNextUpdate) {
    ASSERT_TRUE(shoutouts().startShoutout("Modal"));
    ASSERT_TRUE(shoutouts().startShoutout("Note"));
    harness.step(Frame);
    // Only the modal shoutout has an animation so far; a waiting one adds its own when it starts.
    ASSERT_EQ(field().fxList.size(), 1u);
    shoutouts().reset();
    EXPECT_EQ(running(), Lines{});
    EXPECT_FALSE(shoutouts().isBlocking());
    // A reset neither drops the waiting shoutout nor starts it. The lists and the layer stay empty
    // until the next update, although nothing blocks any more.
    EXPECT_EQ(shoutouts().queued(), 1u);
    EXPECT_EQ(field().fxList.size(), 0u) << "the modal one's animation is interrupted";
    EXPECT_EQ(shoutouts().layer().firstChild(), nullptr);
    harness.step(Frame);
    EXPECT_EQ(running(), Lines{"Note"});
    // The view of a node is a direct child of the layer, and here also the first one, since the
    // reset took the views of "Modal" away.
    EXPECT_EQ(shoutouts().layer().firstChild(), shoutouts().running()[0]->nodes()[0]->view());
}

// A shoutout is refused for two reasons: its id is unknown, or the field is the opponent's and the
// shoutout is not meant to show there. A refused one leaves no trace in either list.
TEST_F(ShoutoutControllerTest, StartingAnswersWhetherTheShoutoutShowsOnThisField) {
    struct Case {
        const char* id;
        bool interactive;
        bool starts;
    };
    for (const Case& c : {Case{"WellDone", true, true}, Case{"WellDone", false, false},
                          Case{"TheirScore", true, true}, Case{"TheirScore", false, true},
                          Case{"NoSuchShoutout", true, false}}) {
        SCOPED_TRACE(std::string(c.id) + (c.interactive ? " on the player's" : " on the other"));
        shoutouts().reset();
        field().setInteractive(c.interactive);
        // Read anew in each round, so the check counts just this one start, whatever earlier
        // rounds left in the list.
        const size_t before = shoutouts().started().size();
        EXPECT_EQ(shoutouts().startShoutout(c.id), c.starts);
        EXPECT_EQ(running(), c.starts ? Lines{c.id} : Lines{});
        EXPECT_EQ(shoutouts().started().size(), before + (c.starts ? 1 : 0));
    }
}

// A modal shoutout holds the engine: the field's hold then elapses once a frame, not twice.
TEST_F(ShoutoutControllerTest, AModalShoutoutHoldsTheEngineWhileTheFieldProcesses) {
    // "Modal" animates for 1 s, longer than the three updates of 0.125 s below, so it blocks
    // throughout.
    ASSERT_TRUE(shoutouts().startShoutout("Modal"));
    field().startProcessing();
    field().clock().addDelay(0.5);
    EXPECT_TRUE(field().isProcessingBlocked());
    // From 0.5 the hold falls by 0.125 an update: 0.375, 0.25, 0.125. Were it counted by both the
    // field and the blocking shoutout, the first update would already give 0.25. These fractions
    // are exact in binary, so no rounding blurs the difference.
    for (double hold : {0.375, 0.25, 0.125}) {
        field().update(0.125);
        EXPECT_DOUBLE_EQ(field().clock().engineDelay(), hold);
    }
}

TEST_F(ShoutoutControllerTest, WellDoneShowsTheTitleAndTheScoreOfThePlayersOrTheOpponentsField) {
    harness.loadGame(Demo, 1);
    ASSERT_TRUE(
        harness.stepUntil([this] { return field().state() == GameField::StateReadyForMove; }));
    // A move is played so that the score is no longer 0; the shoutout must then show the engine's
    // real number rather than a default.
    ASSERT_TRUE(harness.submitBestMove());
    ASSERT_TRUE(
        harness.stepUntil([this] { return field().state() == GameField::StateReadyForMove; }));
    const std::string score = std::to_string(harness.engine().score());
    ASSERT_NE(score, "0");
    testsupport::ShoutoutTexts texts;
    struct Case {
        const char* id;
        bool interactive;
        std::string title, score;
    };
    const auto centred = [](const std::string& text) {
        return "<p align=\"center\">" + text + "</p>";
    };
    // "WellDone" has no row for the opponent's field because it does not start there. An empty
    // title marks a shoutout with a score node alone.
    for (const Case& c :
         {Case{"WellDone", true, centred("Well done!"), centred("Your score: " + score)},
          Case{"TheirScore", true, "", centred("Your score: " + score)},
          Case{"TheirScore", false, "", centred("Their score: " + score)}}) {
        SCOPED_TRACE(std::string(c.id) + (c.interactive ? " on the player's" : " on the other"));
        shoutouts().reset();
        // Has to come before the start: the flag decides both whether the shoutout shows and
        // whether the line says "Your" or "Their".
        field().setInteractive(c.interactive);
        ASSERT_TRUE(shoutouts().startShoutout(c.id));
        const std::vector<ShoutoutNode*>& nodes = shoutouts().running().back()->nodes();
        ASSERT_EQ(nodes.size(), c.title.empty() ? 1u : 2u);
        // The score is the last node in both shoutouts: the second of two in "WellDone", the only
        // one in "TheirScore".
        const ShoutoutNode& scored = *nodes.back();
        // Label and shadow are separate texts that must carry the same words. They are read
        // without a step in between, so startShoutout itself has to fill them in.
        for (const char* part : {"label", "shadow"}) {
            ASSERT_NE(text(scored, part), nullptr) << part;
            EXPECT_EQ(text(scored, part)->lastText(), c.score) << part;
            EXPECT_TRUE(text(scored, part)->textIsHtml()) << part;
            if (!c.title.empty()) {
                EXPECT_EQ(text(*nodes[0], part)->lastText(), c.title) << part;
            }
        }
    }
}

TEST_F(ShoutoutControllerTest, BuiltInNodesAreCentredScaledAndPlacedByTheirAnimatedTransform) {
    ASSERT_TRUE(shoutouts().startShoutout("WellDone"));
    EXPECT_EQ(shoutouts().layer().parent(), &harness.view().center());
    const std::vector<ShoutoutNode*>& nodes = shoutouts().running()[0]->nodes();
    ASSERT_EQ(nodes.size(), 2u);
    // The animation places the views, so a frame has to pass before their positions can be
    // checked.
    harness.step(Frame);
    struct Expected {
        double y;
        const char* effect;
    };
    const Expected expected[] = {{-110, "ShoutoutTitle"}, {70, "ShoutoutScore"}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ShoutoutNode& node = *nodes[i];
        EXPECT_EQ(node.effect(), expected[i].effect);
        EXPECT_TRUE(node.isAlive());
        EXPECT_DOUBLE_EQ(node.view()->transform().y(), expected[i].y);
        EXPECT_DOUBLE_EQ(node.view()->transform().x(), 0);
        // The two transforms have separate jobs: the view carries the animated position, the
        // content inside it the fixed scale. An effect that moves the view therefore leaves the
        // scale alone.
        EXPECT_DOUBLE_EQ(node.content()->transform().scaleX(), ShoutoutNode::Scale);
        EXPECT_DOUBLE_EQ(node.content()->transform().scaleY(), ShoutoutNode::Scale);
        EXPECT_DOUBLE_EQ(node.content()->ownPrescale(), ShoutoutNode::Scale);
        kestrel::Text* shadow = text(node, "shadow");
        kestrel::Text* label = text(node, "label");
        ASSERT_NE(shadow, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(node.content()->firstChild(), shadow) << "the shadow lies below";
        // The area of 800 x 180 is centred on the node's origin: -800 / 2 = -400 and -180 / 2 =
        // -90. The shadow is set off from the label by 9, hence -81.
        EXPECT_DOUBLE_EQ(label->transform().x(), -400);
        EXPECT_DOUBLE_EQ(label->transform().y(), -90);
        EXPECT_DOUBLE_EQ(shadow->transform().y(), -81);
        EXPECT_DOUBLE_EQ(shadow->alpha(), 0.25);
        EXPECT_DOUBLE_EQ(label->width(), 800);
        EXPECT_DOUBLE_EQ(label->height(), 180);
        // A drop shadow at distance 0 spreads evenly to all sides, which makes it a glow. Title
        // and score differ in its blur only, 17 against 8.
        ASSERT_EQ(label->getNativeTextField()->filters().size(), 1u);
        const kestrel::platform::DropShadowFilter& glow = label->getNativeTextField()->filters()[0];
        EXPECT_EQ(glow.color, 0xFFFFFFu);
        EXPECT_EQ(glow.distance, 0);
        EXPECT_EQ(glow.strength, 40);
        EXPECT_EQ(glow.blurX, i == 0 ? 17 : 8);
        EXPECT_EQ(glow.blurY, i == 0 ? 17 : 8);
    }
}

// The board's middle put at a point of the screen: where the "WellDone" title's laid-out text
// then lies on the screen, and where the layer stands.
TEST_F(ShoutoutControllerTest, AShoutoutStaysUnscaledAndIsMovedOnlyToKeepItsTextOnTheScreen) {
    kestrel::Scene& scene = harness.scene().scene();
    // The view joins the scene so that the label's position can be converted to scene coordinates
    // below.
    scene.appendChild(&harness.view());
    testsupport::ShoutoutTexts texts;
    ASSERT_TRUE(shoutouts().startShoutout("WellDone"));
    harness.step(Frame);
    const ShoutoutNode& title = *shoutouts().running()[0]->nodes()[0];
    kestrel::Text* label = text(title, "label");
    ASSERT_NE(label, nullptr);
    kestrel::AABB laid;
    label->getTextBounds(laid);
    // Half the width of the laid-out text, not of its wider area, in screen units: the bounds are
    // in the label's own units, so the content's scale is applied.
    const double halfInk = laid.width() / 2 * ShoutoutNode::Scale;
    // The edge cases rest on this: a text reaching 40 or less to each side would fit 40 pixels
    // from an edge, and the layer would rightly stay put. One reaching 60 would stick out by 20
    // and has to be moved by that much.
    ASSERT_GT(halfInk, 40);
    struct Case {
        const char* what;
        double centreX;
        bool moved;
    };
    const Case cases[] = {
        {"in the middle of the screen", scene.width() / 2, false},
        {"40 pixels from the right edge", scene.width() - 40, true},
        {"40 pixels from the left edge", 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes off the centre's own offset inside the view, so that the board's middle, not the
        // view's origin, lands on centreX.
        harness.view().transform().setX(c.centreX - harness.view().center().transform().x());
        // The correction is made here, so it must follow the move of the view. No game step runs
        // between the cases, which leaves the animated position unchanged.
        shoutouts().prerender();
        // The text is centred in its area, so its ink reaches halfInk to both sides of this point;
        // only x is used.
        kestrel::Point2D middle(label->width() / 2, 0);
        label->localToTarget(&scene, middle);
        EXPECT_GE(middle.x - halfInk, -0.001);
        EXPECT_LE(middle.x + halfInk, scene.width() + 0.001);
        // Compared with exactly 0: a text that already fits must not shift the layer at all.
        EXPECT_EQ(shoutouts().layer().transform().x() != 0, c.moved);
        EXPECT_EQ(shoutouts().layer().transform().y(), 0);
        EXPECT_DOUBLE_EQ(title.content()->transform().scaleX(), ShoutoutNode::Scale);
    }
    harness.view().transform().setX(0);
    // Undoes the append at the start of the test, so the scene no longer holds the harness's view.
    harness.view().removeFromParent();
}

TEST_F(ShoutoutControllerTest, TheBuiltInTextsTakeTheirKeysStylesAndAreas) {
    testsupport::ShoutoutTexts texts;
    struct Case {
        const char* id;
        const char* text;
        double width, height;
    };
    // A key without a text shows as the key between percent signs, as the "NoReshuffle" row
    // expects. The height is checked through y alone: 120 gives -60.
    for (const Case& c :
         {Case{"MovesFive", "5 moves left", 500, 60}, Case{"Modal", "No moves", 500, 60},
          Case{"NoReshuffle", "%match3.shoutout.no_reshuffle%", 500, 120}}) {
        SCOPED_TRACE(c.id);
        shoutouts().reset();
        ASSERT_TRUE(shoutouts().startShoutout(c.id));
        const ShoutoutNode& node = *shoutouts().running()[0]->nodes()[0];
        auto* shown = dynamic_cast<kestrel::Text*>(node.content()->firstChild());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->nextSibling(), nullptr);
        EXPECT_EQ(shown->getText(), c.text);
        EXPECT_DOUBLE_EQ(shown->width(), c.width);
        EXPECT_DOUBLE_EQ(shown->transform().x(), -c.width / 2);
        EXPECT_DOUBLE_EQ(shown->transform().y(), -c.height / 2);
        EXPECT_EQ(shown->getNativeTextField()->filters().at(0).blurX, 14);
    }
}

TEST_F(ShoutoutControllerTest, PerLanguageLibrariesTakeTheLocaleOrEnglish) {
    struct Case {
        const char* tag;
        const char* symbol;
    };
    for (const Case& c : {Case{"de-DE", "Shoutde-DE.Star"}, Case{"ru-RU", "Shoutru-RU.Star"},
                          Case{"en-US", "Shouten-US.Star"}, Case{"fr-FR", "Shouten-US.Star"},
                          Case{"pt-BR", "Shouten-US.Star"}}) {
        SCOPED_TRACE(c.tag);
        // A new harness for each tag, because symbols asked for stay in the collection and would
        // make the check of the other libraries fail in the next round.
        FieldHarness own;
        own.start();
        own.field().setInteractive(true);
        testsupport::ShoutoutTexts texts(c.tag, c.tag);
        ASSERT_TRUE(own.field().shoutouts().startShoutout("AtLibrary"));
        // A symbol the collection lacks is stored under its name once asked for.
        EXPECT_NE(own.context().display()->findTemplate(c.symbol), nullptr);
        // Finding none of the others shows that the language is settled before any lookup, not by
        // trying one library after another.
        for (const char* other : {"Shoutde-DE.Star", "Shoutru-RU.Star", "Shouten-US.Star"})
            if (std::string(other) != c.symbol) {
                EXPECT_EQ(own.context().display()->findTemplate(other), nullptr) << other;
            }
        // A missing symbol does not stop the shoutout: it starts with a node whose content is
        // empty.
        EXPECT_EQ(own.field().shoutouts().running()[0]->nodes()[0]->content()->firstChild(),
                  nullptr);
    }
}

TEST_F(ShoutoutControllerTest, NodesThatCannotBeAnimatedEndAtOnceAndAreLogged) {
    ASSERT_TRUE(shoutouts().startShoutout("Broken"));
    const std::vector<ShoutoutNode*>& nodes = shoutouts().running()[0]->nodes();
    ASSERT_EQ(nodes.size(), 3u);
    for (const ShoutoutNode* node : nodes)
        EXPECT_FALSE(node->isAlive()) << node->effect();
    EXPECT_EQ(field().fxList.size(), 0u);
    // Two of the three effects fail in the controller's own checks, an unknown one and one that
    // returns no animation; the third raises an error in its script, which is logged under "lua"
    // below.
    EXPECT_EQ(logged("error", "shoutouts"),
              (Lines{"Shoutout effect ShoutoutMissing not found",
                     "Shoutout effect ShoutoutNothing gave no animation"}));
    const Lines lua = logged("error", "lua");
    ASSERT_EQ(lua.size(), 1u);
    EXPECT_NE(lua[0].find("shoutout effect 'ShoutoutRaises'"), std::string::npos) << lua[0];
    EXPECT_NE(lua[0].find("the shoutout effect fails"), std::string::npos) << lua[0];
    // With no node alive the modal shoutout still blocks until the next update, like one without
    // symbols: ending belongs to the update, not to the start.
    EXPECT_TRUE(shoutouts().isBlocking());
    harness.step(Frame);
    EXPECT_FALSE(shoutouts().isBlocking());
    EXPECT_EQ(running(), Lines{});
}

TEST_F(ShoutoutControllerTest, AModalShoutoutStillRunningAfterTwentySecondsIsEnded) {
    ASSERT_TRUE(shoutouts().startShoutout("Endless"));
    ASSERT_TRUE(shoutouts().startShoutout("Note"));
    // Stops at 19.75 s, one step short of the 20 s limit. Steps of 0.25 add up exactly, so
    // rounding cannot bring the limit forward.
    harness.run(ShoutoutController::MaxModalSeconds - 0.25, 0.25);
    EXPECT_TRUE(shoutouts().isBlocking());
    EXPECT_EQ(logged("error", "shoutouts"), Lines{});
    // Two more steps reach 20.25 s and pass the limit. "Note" starts within them and, animating
    // for 1 s, is still running.
    harness.run(0.5, 0.25);
    EXPECT_EQ(running(), Lines{"Note"});
    EXPECT_EQ(logged("error", "shoutouts"),
              Lines{"Shoutout Endless was modal for longer than 20 s: it is ended"});
    // The one animation left belongs to "Note"; with the endless one still in the list there would
    // be two.
    EXPECT_EQ(field().fxList.size(), 1u) << "the endless animation is interrupted";
}

}  // namespace
}  // namespace match3
