/*
 * Drives the developer console with text and keys on a headless stage, using a fake script
 * machine. A typed command goes from the stage's text entry to the console, which puts it in the
 * history and, when a machine is set, echoes it and passes it on; the answer comes back through
 * the listener calls and becomes a log line. The overlay holds the shown lines and the input, and
 * its revision tells a stage when to repaint.
 */
#if defined(GEMVALE_DEVELOPER)

#include "app/console/Console.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessHost.h"
#include "platform/headless/HeadlessStage.h"

namespace kestrel {
namespace {

using platform::HeadlessStage;
using platform::KeyEvent;

// Records each command and answers as told: at once with a result, or later (true).
class FakeMachine : public IScriptMachine {
public:
    // A false return comes after the listener was already called inside eval. After a true the
    // fake calls nothing, so the test itself delivers the late result through onScriptResult.
    bool eval(const std::string& code, IScriptListener& listener) override {
        codes.push_back(code);
        if (async)
            return true;
        listener.onScriptResult(Value(ValueArray{Value("2")}));
        return false;
    }
    std::vector<std::string> codes;
    bool async = false;
};

class ConsoleTest : public ::testing::Test {
protected:
    void type(const std::string& text) {
        stage.textEntry().type(text);
        key(Console::EnterKey);
    }
    void key(int32_t code) {
        KeyEvent event;
        event.keyCode = code;
        stage.textEntry().key(event);
    }
    std::string field() { return stage.textEntry().text(); }

    // The stage is built from the clock and the console's callback counts in errors, so both must
    // be declared before their users.
    platform::FakeClock clock;
    HeadlessStage stage{clock, 800, 600};
    int errors = 0;
    Console console{[this] { ++errors; }};
};

TEST_F(ConsoleTest, ShowPlacesTheLayerAndFocusesTheInputHideTakesThemAway) {
    // 1600 over 800 gives scale 2, while the overlay keeps the unscaled size of 800 by 600.
    stage.resize(800, 600, 1600, 1200);
    console.show(stage);
    ASSERT_TRUE(console.isShowed());
    ASSERT_EQ(stage.natives().size(), 1u);
    const ConsoleOverlay& overlay = *console.overlay();
    EXPECT_EQ(stage.natives()[0], &overlay);
    EXPECT_EQ(overlay.scale, 2);
    EXPECT_EQ(overlay.width, 800);
    EXPECT_EQ(overlay.height, 600);
    EXPECT_EQ(overlay.text.height(), 574);
    EXPECT_TRUE(overlay.text.wordWrap());
    EXPECT_EQ(stage.textEntry().field().field.height(), Console::INPUT_HEIGHT);
    EXPECT_TRUE(stage.textEntry().focused());
    stage.resize(400, 300, 400, 300);
    EXPECT_EQ(overlay.scale, 1);
    EXPECT_EQ(overlay.text.width(), 400);
    console.hide();
    EXPECT_FALSE(console.isShowed());
    EXPECT_TRUE(stage.natives().empty());
    EXPECT_FALSE(stage.textEntry().shown());
}

TEST_F(ConsoleTest, TheShownTextIsTheLinesNewestFirst) {
    console.log().addLine("first");
    console.show(stage);
    console.log().addLine("second");
    EXPECT_EQ(console.overlay()->text.text(), "second\nfirst");
    EXPECT_EQ(console.shownMarkup(), "second<br>first");
}

// A stage that draws the layer's painting repaints it only when the revision moves: every
// change of what the layer shows moves it, a hidden console's lines and a repeated look do not.
TEST_F(ConsoleTest, TheLayersRevisionMovesWithEachChangeItShows) {
    console.show(stage);
    // This reference is read again after hide() and a second show(), so the test relies on the
    // console keeping one overlay object.
    const ConsoleOverlay& overlay = *console.overlay();
    uint64_t seen = overlay.revision();
    // Asking also resets the baseline, so an answer covers just what happened since the previous
    // question.
    const auto moved = [&] {
        const bool changed = overlay.revision() != seen;
        seen = overlay.revision();
        return changed;
    };
    EXPECT_FALSE(moved());
    console.log().addLine("a line");
    EXPECT_TRUE(moved());
    stage.textEntry().type("1 +");
    EXPECT_EQ(overlay.input, "1 +");
    EXPECT_TRUE(moved());
    key(Console::EscapeKey);
    EXPECT_EQ(overlay.input, "");
    EXPECT_TRUE(moved());
    stage.resize(400, 300, 400, 300);
    EXPECT_TRUE(moved());
    EXPECT_FALSE(moved());
    console.hide();
    console.log().addLine("while hidden");
    EXPECT_FALSE(moved());
    console.show(stage);
    EXPECT_TRUE(moved());
}

TEST_F(ConsoleTest, WithoutAMachineACommandSaysSo) {
    console.show(stage);
    type("1 + 1");
    // The command still enters the history and the field is still cleared.
    EXPECT_EQ(console.log().at(0), "No command processor");
    EXPECT_EQ(field(), "");
    EXPECT_EQ(console.history(), std::vector<std::string>{"1 + 1"});
}

TEST_F(ConsoleTest, ACommandIsEchoedEvaluatedAndItsResultShown) {
    auto machine = std::make_shared<FakeMachine>();
    console.setScriptMachine(machine);
    console.show(stage);
    type("1 + 1");
    EXPECT_EQ(machine->codes, std::vector<std::string>{"1 + 1"});
    // The echo is stored before the machine answers, so it lies at 1 and the result at 0.
    ASSERT_EQ(console.log().length(), 2);
    EXPECT_EQ(console.log().at(1), "<font color=\"#46ffef\">&lt;- 1 + 1</font>");
    EXPECT_EQ(console.log().at(0), "<font color=\"#ffffff\">2</font>");
    machine->async = true;
    type("wait()");
    EXPECT_EQ(console.log().at(0), "<font color=\"#46ffef\">script going async...</font>");
    // The late answer arrives as a direct listener call. Array elements are joined with commas,
    // and an empty array still adds a line, with no text in it.
    console.onScriptResult(Value(ValueArray{Value("1"), Value("\"a\"")}));
    EXPECT_EQ(console.log().at(0), "<font color=\"#ffffff\">1,\"a\"</font>");
    console.onScriptResult(Value(ValueArray{}));
    EXPECT_EQ(console.log().at(0), "<font color=\"#ffffff\"></font>");
    console.onScriptError(Value("command:1: boom"));
    EXPECT_EQ(console.log().at(0), "<font color=\"#ff4444\">command:1: boom</font>");
}

TEST_F(ConsoleTest, HistoryKeepsThirtyDistinctCommandsAndTheKeysWalkIt) {
    console.show(stage);
    key(Console::UpKey);
    EXPECT_EQ(field(), "");
    EXPECT_EQ(console.historyIndex(), 0);
    // The 31st command pushes out c0, leaving c1 to c30 at positions 0 to 29.
    for (int i = 0; i < 31; ++i)
        type("c" + std::to_string(i));
    ASSERT_EQ(console.history().size(), 30u);
    EXPECT_EQ(console.history().front(), "c1");
    // A repeated command moves to the end instead of being added: c5 leaves position 4, c6 slides
    // into it, and the index rests at 30, one past the newest.
    type("c5");
    EXPECT_EQ(console.history().size(), 30u);
    EXPECT_EQ(console.history().back(), "c5");
    EXPECT_EQ(console.history()[4], "c6");
    EXPECT_EQ(console.historyIndex(), 30);

    key(Console::UpKey);
    EXPECT_EQ(field(), "c5");
    key(Console::UpKey);
    EXPECT_EQ(field(), "c30");
    key(Console::DownKey);
    EXPECT_EQ(field(), "c5");
    // Past the newest entry the field keeps showing it.
    key(Console::DownKey);
    EXPECT_EQ(field(), "c5");
    EXPECT_EQ(console.historyIndex(), 29);
    key(Console::EscapeKey);
    EXPECT_EQ(field(), "");
    EXPECT_TRUE(stage.textEntry().focused());
    // Escape cleared the text but left the index at 29, so Up goes to 28, which is c30.
    key(Console::UpKey);
    EXPECT_EQ(field(), "c30");
}

TEST_F(ConsoleTest, TheSearchKeyTakesTheCommandAndOtherKeysAreLeftToTheField) {
    console.show(stage);
    stage.textEntry().type("x");
    key(Console::SearchKey);
    EXPECT_EQ(console.history(), std::vector<std::string>{"x"});
    stage.textEntry().type("ab");
    // Backspace is not taken by the console, so the field handles it and drops the b.
    KeyEvent backspace;
    backspace.keyCode = 8;
    stage.textEntry().key(backspace);
    EXPECT_EQ(field(), "a");
}

TEST_F(ConsoleTest, AnErrorLineCallsTheCallbackOthersDoNot) {
    Log.info("test", "fine");
    Log.error("test", "broken $(x)", Record{{"x", 1}});
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(console.log().at(0), "<font color=\"#FF6464\">[error] test:broken <b>1</b></font>");
}

}  // namespace
}  // namespace kestrel

#endif
