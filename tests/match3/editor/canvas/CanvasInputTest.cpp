/*
 * Plays pointer, wheel and key input into a scene holding a canvas widget, and checks what the
 * selected tool hears, which cells change, how many undo steps are saved and where the view ends
 * up. A recording tool turns its callbacks into lines of text, so the order of events is compared
 * as one string. The fixture builds scene, widget and level anew for each test, and its helpers
 * play a script, collect the lines and look at cells. The script parser's own error messages are
 * checked at the end without a widget.
 */
#include "match3/editor/canvas/CanvasFieldInteraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "../context/ContextTestRig.h"
#include "adaptive/ui/FixedBlockAt.h"
#include "display/events/KeyEvent.h"
#include "display/scene/ControllerSceneInput.h"
#include "display/scene/Scene.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "match3/editor/canvas/CanvasWidget.h"
#include "match3/editor/canvas/objects/CanvasKeys.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Level.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "support/TouchScript.h"

using editor_testing::ContextTest;
using match3::ToolLayer;
using match3::testsupport::TouchScript;
using match3::testsupport::TouchScriptError;

namespace {

std::string CanvasInputNum(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Writes one line per call, with the context's lock count on a begin, and paints the cell
// under the pointer red on every begin and move.
class RecordingTool : public match3::Tool {
public:
    // The tool keeps references to lines, widget and layer, so all three must outlive it. Tools
    // may share one lines vector; the name in front of each line tells them apart.
    RecordingTool(std::string name, std::vector<std::string>& lines, match3::CanvasWidget& widget,
                  const ToolLayer& layer = ToolLayer::Cell)
        : name_(std::move(name)), lines_(lines), widget_(widget), layer_(layer) {}

    const ToolLayer& getLayer() const override { return layer_; }
    void initialize() override { note("select"); }
    void deinitialize() override { note("deselect"); }
    void onTouchBegin(double x, double y) override {
        // The lock count is read inside the callback, so "locks 1" shows that the touch took its
        // lock before the tool was told and before the first paint.
        note("begin " + CanvasInputNum(x) + " " + CanvasInputNum(y) + " locks " +
             std::to_string(widget_.context.autocommitLocks()));
        paint(x, y);
    }
    void onTouchMove(double x, double y) override {
        note("move " + CanvasInputNum(x) + " " + CanvasInputNum(y));
        paint(x, y);
    }
    void onTouchEnd(double x, double y, bool interrupted) override {
        note("end " + CanvasInputNum(x) + " " + CanvasInputNum(y) +
             (interrupted ? " interrupted" : ""));
    }
    void onTouchMovePassive(double x, double y) override {
        note("hover " + CanvasInputNum(x) + " " + CanvasInputNum(y));
    }
    void onKeyEvent(kestrel::KeyEvent& key) override {
        note("key " + std::to_string(key.keyCode()) + (key.keyDown() ? " down" : " up"));
    }

private:
    void note(const std::string& line) { lines_.push_back(name_ + " " + line); }
    void paint(double x, double y) {
        // fillCurrentCellFromXY sets currentRow and currentColumn from the canvas point, so it has
        // to run before they are read. With 50-unit cells, point (125, 125) gives row 2, column 2.
        fillCurrentCellFromXY(x, y);
        widget_.cellPrimitives().modifyChipType(
            currentRow, currentColumn,
            &match3::ChipRegistry::Regulars().Normal(match3::Color::Red));
    }

    std::string name_;
    std::vector<std::string>& lines_;
    match3::CanvasWidget& widget_;
    const ToolLayer& layer_;
};

// A widget on a 400 x 300 scene under a block covering it, over an empty level: at zoom 1 the
// scroll centre (225, 225) puts canvas point (x + 25, y + 75) under stage point (x, y).
class CanvasInputTest : public ContextTest {
protected:
    CanvasInputTest() {
        scene->appendChild(widget.get());
        widget->assignBlock(kestrel::testsupport::FixedBlockAt(scene.get(), 0, 0, 400, 300, 1));
        kestrel::DisplayObjectUpdateList::Update(scene.get(), 0.016);
        input.resize(400, 300, 400, 300);
        context->loadEmptyLevel(true);
        listener->take();
    }
    ~CanvasInputTest() override {
        // Disposal happens in the destructor body, while tool, other and lines still exist. A
        // widget that is disposed deselects its tool, and that call writes into lines; during
        // member destruction the tools would already be gone, being declared after the widget.
        scene->dispose();
        widget.reset();
    }

    void run(const std::string& text) {
        // MaxTime makes the whole script due at once, so the times in it serve as an order, not as
        // waits. The scene is passed because key lines are refused without one.
        TouchScript script = TouchScript::Parse(text, "script", 400, 300);
        script.dispatchDue(TouchScript::MaxTime, input, {}, scene.get());
    }
    std::string take() {
        std::string out;
        for (const auto& l : lines)
            out += (out.empty() ? "" : " | ") + l;
        lines.clear();
        return out;
    }
    bool red(int32_t row, int32_t column) {
        const match3::Cell* cell = level().field.cells.findCell(row, column);
        return cell && cell->chip() &&
               cell->chip()->type() == &match3::ChipRegistry::Regulars().Normal(match3::Color::Red);
    }
    int savedStates() { return context->document().history().savedStates(); }
    match3::CanvasField& field() { return widget->field(); }

    kestrel::SceneRef scene = kestrel::DisplayObject::Make<kestrel::Scene>(nullptr, 400.0, 300.0);
    kestrel::ControllerSceneInput input{scene.get()};
    kestrel::DisplayRef<match3::CanvasWidget> widget =
        kestrel::DisplayObject::Make<match3::CanvasWidget>(*context, nullptr);
    std::vector<std::string> lines;
    RecordingTool tool{"A", lines, *widget};
    RecordingTool other{"B", lines, *widget, ToolLayer::Tile};
};

TEST_F(CanvasInputTest, AClickIsOneTouchAtOnePointAndOneUndoStep) {
    widget->selectTool(&tool);
    take();
    const int states = savedStates();
    // Stage (100, 50) is canvas (125, 125), inside cell (2, 2). The move that follows the begin
    // comes with the press itself, before any pointer motion, so a click paints twice yet must
    // save a single state.
    run("0 down 100 50\n10 up 100 50\n");
    // The pointer's arrival comes first, as a passive move.
    EXPECT_EQ(take(), "A hover 125 125 | A begin 125 125 locks 1 | A move 125 125 | A end 125 125");
    EXPECT_EQ(context->autocommitLocks(), 0);
    EXPECT_FALSE(tool.touching);
    EXPECT_TRUE(red(2, 2));
    EXPECT_EQ(savedStates(), states + 1);
}

TEST_F(CanvasInputTest, ADragIsOneUndoStepAndTheKeysUndoAndRedoIt) {
    widget->selectTool(&tool);
    const int states = savedStates();
    // The stroke runs along canvas y 100, which is row 2, from x 50 to x 200. That is columns 1,
    // 2, 3 and 4, each touched exactly on its left edge.
    run("0 down 25 25\n10 move 75 25\n20 move 125 25\n30 move 175 25\n40 up 175 25\n");
    EXPECT_EQ(savedStates(), states + 1);
    for (int32_t column = 1; column <= 4; ++column)
        EXPECT_TRUE(red(2, column)) << column;
    take();

    // Key 17 is Ctrl and 90 is Z. The Z press is taken as undo and does not reach the tool; the
    // undo itself deselects the tool and selects it again.
    run("0 key down 17\n1 key down 90\n2 key up 90\n3 key up 17\n");
    for (int32_t column = 1; column <= 4; ++column)
        EXPECT_FALSE(red(2, column)) << column;
    // Key ups, and Z without Ctrl, are the tool's.
    EXPECT_EQ(take(), "A key 17 down | A deselect | A select | A key 90 up | A key 17 up");
    // Shift (16) with Ctrl and Z redoes. The runs after it undo once more and redo with Ctrl and Y
    // (89).
    run("0 key down 17\n1 key down 16\n2 key down 90\n3 key up 90\n4 key up 16\n5 key up 17\n");
    EXPECT_TRUE(red(2, 1));
    run("0 key down 17\n1 key down 90\n2 key up 90\n3 key up 17\n");
    EXPECT_FALSE(red(2, 1));
    run("0 key down 17\n1 key down 89\n2 key up 89\n3 key up 17\n");
    EXPECT_TRUE(red(2, 1));
    take();
    run("0 key down 90\n1 key up 90\n");
    EXPECT_EQ(take(), "A key 90 down | A key 90 up");
    EXPECT_TRUE(red(2, 1));
}

TEST_F(CanvasInputTest, UndoWaitsWhileATouchHoldsItsLock) {
    widget->selectTool(&tool);
    // Ctrl and Z are pressed and let go while the finger is still down. The cell is red after the
    // up, so the undo neither took the paint back in mid-stroke nor ran once the lock was
    // released.
    run("0 down 25 25\n"
        "1 key down 17\n2 key down 90\n3 key up 90\n4 key up 17\n"
        "5 up 25 25\n");
    EXPECT_TRUE(red(2, 1));
    EXPECT_EQ(context->autocommitLocks(), 0);
}

TEST_F(CanvasInputTest, ACancelInterruptsAndOtherFingersAreIgnored) {
    widget->selectTool(&tool);
    take();
    const int32_t first = input.beginInput();
    input.moveTouch(first, 100, 50);
    input.beginTouch(first);
    input.process();
    const int32_t second = input.beginInput();
    input.moveTouch(second, 200, 50);
    input.beginTouch(second);
    input.process();
    input.moveTouch(second, 250, 50);
    input.process();
    input.moveTouch(first, 150, 50);
    input.process();
    // The cancel ends the stroke at the last point reached, stage 150 or canvas 175, marked as
    // interrupted, and the lock must be given back as after a normal up.
    input.cancelTouch(first);
    input.endInput(first);
    input.process();
    // The second finger stays ignored after the first is gone.
    input.moveTouch(second, 300, 50);
    input.process();
    input.endTouch(second);
    input.endInput(second);
    input.process();
    EXPECT_EQ(take(),
              "A hover 125 125 | A begin 125 125 locks 1 | A move 125 125 | A move 175 125 | "
              "A end 175 125 interrupted");
    EXPECT_EQ(context->autocommitLocks(), 0);
}

TEST_F(CanvasInputTest, AToolSwitchedMidTouchEndsItsTouch) {
    widget->selectTool(&tool);
    const int32_t finger = input.beginInput();
    input.moveTouch(finger, 100, 50);
    input.beginTouch(finger);
    input.process();
    take();
    // Selecting B while A's touch is open first ends that touch at its last point and then
    // deselects A, so A hears the end before its deselect.
    widget->selectTool(&other);
    EXPECT_EQ(take(), "A end 125 125 interrupted | A deselect | B select");
    EXPECT_EQ(context->autocommitLocks(), 0);
    EXPECT_EQ(&field().getLayer(), &ToolLayer::Tile);
    // The finger is still down, yet its touch is over: the later move and up must reach neither A
    // nor B, so the new tool does not start in the middle of a stroke.
    input.moveTouch(finger, 150, 50);
    input.process();
    input.endTouch(finger);
    input.endInput(finger);
    input.process();
    EXPECT_EQ(take(), "");
}

TEST_F(CanvasInputTest, ADisposedWidgetEndsItsTouchAndHearsNoMore) {
    widget->selectTool(&tool);
    const int32_t finger = input.beginInput();
    input.moveTouch(finger, 100, 50);
    input.beginTouch(finger);
    input.process();
    take();
    widget->dispose();
    EXPECT_EQ(take(), "A end 125 125 interrupted | A deselect");
    EXPECT_EQ(context->autocommitLocks(), 0);
    EXPECT_EQ(widget->getSelectedTool(), nullptr);
    listener->take();
    context->loadEmptyLevel(true);
    EXPECT_EQ(listener->take(), "reload");
}

TEST_F(CanvasInputTest, TheWheelZoomsAboutThePointerWithinItsLimits) {
    struct Case {
        double from, delta, to;
    };
    // Each unit of delta changes the zoom by 0.1, held between 0.2 and 2: 1 with -3 gives 0.7,
    // 0.25 with -1 would be 0.15 and stops at 0.2, and 2 with 1 stays at 2.
    for (const Case& c : {Case{1, 1, 1.1}, Case{2, 1, 2}, Case{0.25, -1, 0.2}, Case{1, -3, 0.7}}) {
        field().setZoom(c.from);
        const double x = field().viewportToCanvasX(100), y = field().viewportToCanvasY(50);
        run("0 wheel 100 50 " + std::string(c.delta < 0 ? "-" : "") +
            CanvasInputNum(std::fabs(c.delta)));
        EXPECT_NEAR(field().getZoom(), c.to, 1e-12) << c.from << " " << c.delta;
        EXPECT_NEAR(field().viewportToCanvasX(100), x, 1e-9);
        EXPECT_NEAR(field().viewportToCanvasY(50), y, 1e-9);
    }
}

TEST_F(CanvasInputTest, SpaceGivesTheHandAndGivesTheToolBack) {
    widget->selectTool(&tool);
    take();
    const double scrollX = field().getScrollX(), scrollY = field().getScrollY();
    // Space goes down twice, as it does when a held key repeats. The second press must not
    // remember the hand as the tool to give back.
    TouchScript script = TouchScript::Parse(
        "0 key down 32\n1 key down 32\n"
        "2 down 100 50\n3 move 150 80\n4 move 120 60\n"
        "5 up 120 60\n6 key up 32\n",
        "script", 400, 300);
    // Stops after time 5, with space still held, so the hand can be looked at in use. The drag
    // goes from (100, 50) through (150, 80) to (120, 60), so the scroll has to follow the net
    // shift of 20 and 10.
    script.dispatchDue(5, input, {}, scene.get());
    EXPECT_EQ(widget->getSelectedTool(), &widget->interaction().handTool());
    EXPECT_EQ(&field().getLayer(), &ToolLayer::Default);
    // The grabbed canvas point stays under the pointer.
    EXPECT_DOUBLE_EQ(field().getScrollX(), scrollX - 20);
    EXPECT_DOUBLE_EQ(field().getScrollY(), scrollY - 10);
    EXPECT_FALSE(red(2, 2));
    script.dispatchDue(6, input, {}, scene.get());
    EXPECT_EQ(widget->getSelectedTool(), &tool);
    EXPECT_EQ(&field().getLayer(), &ToolLayer::Cell);
    // Space never reaches a tool; the previous tool was never deselected.
    EXPECT_EQ(take(), "A select");

    // With no tool selected before, there is nothing to give back, and the hand stays after space
    // is released.
    widget->selectTool(nullptr);
    run("0 key down 32\n1 key up 32\n");
    EXPECT_EQ(widget->getSelectedTool(), &widget->interaction().handTool());
}

TEST_F(CanvasInputTest, SpaceDuringATouchEndsItFirst) {
    widget->selectTool(&tool);
    take();
    const double scrollX = field().getScrollX();
    // The press begins a stroke with the tool, and space ends it as interrupted. The finger then
    // moves 50 units while the hand is selected without scrolling the field.
    run("0 down 100 50\n1 key down 32\n2 move 150 50\n3 up 150 50\n4 key up 32\n");
    // The hand does not take over the touch; the tool comes back after.
    EXPECT_EQ(take(),
              "A hover 125 125 | A begin 125 125 locks 1 | A move 125 125 | "
              "A end 125 125 interrupted | A select");
    EXPECT_EQ(context->autocommitLocks(), 0);
    EXPECT_DOUBLE_EQ(field().getScrollX(), scrollX);
}

TEST_F(CanvasInputTest, HoversReachTheTool) {
    widget->selectTool(&tool);
    take();
    run("0 hover 100 50\n1 hover 110 50\n2 down 110 50\n3 up 110 50\n");
    EXPECT_EQ(take(),
              "A hover 125 125 | A hover 135 125 | A begin 135 125 locks 1 | "
              "A move 135 125 | A end 135 125");
}

// Makes a normal cell under the pointer on every begin and move.
class CellMaker : public match3::Tool {
public:
    explicit CellMaker(match3::CanvasWidget& widget) : widget_(widget) {}
    void onTouchBegin(double x, double y) override { make(x, y); }
    void onTouchMove(double x, double y) override { make(x, y); }

private:
    void make(double x, double y) {
        fillCurrentCellFromXY(x, y);
        widget_.cellPrimitives().modifyCellType(currentRow, currentColumn,
                                                &match3::CellType::Normal, nullptr);
    }
    match3::CanvasWidget& widget_;
};

// Drags across the coordinate limit at both corners and touches far beyond it, through the
// scene's input: cells up to the limit are made, none past it, and the level still goes
// through the level file whole.
TEST_F(CanvasInputTest, TouchesAcrossAndFarBeyondTheCoordinateLimitCreateNothingPastIt) {
    CellMaker maker(*widget);
    widget->selectTool(&maker);
    const int32_t m = match3::CanvasKeys::MaxCoordinate;
    const double edge = (m + 1) * 50.0;  // the canvas coordinate past the last cell
    // Each stroke makes the cells it names within the limit and nothing else.
    const auto count = [&] {
        int32_t cells = 0;
        level().field.cells.visit([&](int32_t, int32_t, match3::Cell&) { ++cells; });
        return cells;
    };
    struct Case {
        const char* what;
        double scrollX, scrollY, zoom;
        const char* script;
        int32_t made;         // cells the stroke makes
        int32_t row, column;  // one of them
    };
    // At bottom-right the edge is 16384 * 50 = 819200, so stage (110, 60) is canvas 819110 on both
    // axes, cell 16382, and (199, 149) is 819199, cell 16383. At top-left the centre is -819150,
    // so (290, 240) is -819060, cell -16382, and (201, 151) is -819149, cell -16383. The far cases
    // put the cell index beyond int32_t: 1e12 / 50 is 2e10.
    for (const Case& c : {
             // The stage's centre on the far corner of the last cell: from two cells inside
             // (16382) through the last one to past it.
             Case{"bottom-right", edge, edge, 1,
                  "0 down 110 60\n10 move 199 149\n20 move 300 250\n30 up 399 299\n", 2, m, m},
             // The stage's centre on the near corner of the first cell.
             Case{"top-left", -m * 50.0, -m * 50.0, 1,
                  "0 down 290 240\n10 move 201 151\n20 move 100 50\n30 up 0 0\n", 2, -m, -m},
             Case{"far away", 1e12, -1e12, 0.2, "0 down 0 0\n10 move 399 299\n20 up 200 150\n", 0,
                  0, 0},
             Case{"at the doubles' end", 1e300, -1e300, 0.2,
                  "0 down 10 10\n10 move 390 290\n20 up 390 290\n", 0, 0, 0},
         }) {
        field().setZoom(c.zoom);
        field().setScrollCenterXY(c.scrollX, c.scrollY);
        const int32_t before = count();
        run(c.script);
        EXPECT_EQ(context->autocommitLocks(), 0) << c.what;
        EXPECT_EQ(count() - before, c.made) << c.what;
        EXPECT_NE(level().field.cells.findCell(c.row, c.column), nullptr) << c.what;
    }
    int32_t cells = 0;
    level().field.cells.visit([&](int32_t row, int32_t column, match3::Cell&) {
        ++cells;
        EXPECT_LE(std::abs(row), m) << row << "," << column;
        EXPECT_LE(std::abs(column), m) << row << "," << column;
    });
    // The 81 cells come from the empty level and the 4 are two from each corner stroke.
    EXPECT_EQ(cells, 81 + 4);
    // A copy runs through the level writer, which refuses positions past the limit.
    match3::Level copy;
    EXPECT_NO_THROW(copy.copyFrom(level()));
    // The maker lives in this function while the widget lasts until the fixture's destructor, so
    // the tool is deselected before it goes out of scope.
    widget->selectTool(nullptr);
}

TEST(CanvasTouchScriptTest, TheInputLinesAreChecked) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Messages start with the script's name and the line number, here "s:1:". Key codes end at
    // 255, so 256 is the first one refused, and a key must go down before it goes up.
    for (const Case& c : {
             Case{"0 key down\n", "s:1: key takes down or up and a key code"},
             Case{"0 key press 32\n", "s:1: key takes down or up and a key code"},
             Case{"0 key down 256\n",
                  "s:1: the key code '256' is not a whole number from 0 to 255"},
             Case{"0 key up 32\n", "s:1: the key 32 is released while up"},
             Case{"0 key down 17\n", "s:1: the key 17 going down here is never released"},
             Case{"0 down 1 1\n1 hover 2 2\n2 up 1 1\n",
                  "s:2: hover while the finger is down (since line 1)"},
             Case{"0 hover 500 2\n", "s:1: x '500' is not a number from 0 to 400"},
             Case{"0 wheel 1 1\n", "s:1: wheel takes x, y and a delta"},
             Case{"0 wheel 1 1 +1\n", "s:1: the wheel delta '+1' is not a plain number"},
             Case{"0 wheel 1 1 --1\n", "s:1: the wheel delta '--1' is not a plain number"},
         }) {
        try {
            TouchScript::Parse(c.text, "s", 400, 300);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const TouchScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.text;
        }
    }
    // Parsing needs no scene; the lack of one shows when the key comes due, and the error then
    // names the key's line in the script.
    TouchScript keys = TouchScript::Parse("0 key down 17\n1 key up 17\n", "s", 400, 300);
    kestrel::SceneRef scene = kestrel::DisplayObject::Make<kestrel::Scene>(nullptr, 400.0, 300.0);
    kestrel::ControllerSceneInput input(scene.get());
    try {
        keys.dispatchDue(10, input);
        ADD_FAILURE() << "a key was dispatched without a scene";
    } catch (const TouchScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "s:1: a key needs a scene");
    }
}

}  // namespace
