// The structure tools driven by touch scripts through the canvas widget and the scene's input,
// over the context's empty level (9 x 9 normal cells, all in sight): after each stroke the gravity,
// corners, portals, generators, plates, fossils, padlock cells, zone and tags are compared with
// what the stroke must leave, and the undo steps are counted (one per stroke that changed
// something).
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "../context/ContextTestRig.h"
#include "adaptive/ui/FixedBlockAt.h"
#include "display/scene/ControllerSceneInput.h"
#include "display/scene/Scene.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "match3/editor/canvas/CanvasWidget.h"
#include "match3/editor/canvas/objects/CanvasGenerator.h"
#include "match3/editor/canvas/objects/CanvasKeys.h"
#include "match3/editor/canvas/objects/CanvasPortal.h"
#include "match3/editor/canvas/tool/ToolDiagGravity.h"
#include "match3/editor/canvas/tool/ToolFossil.h"
#include "match3/editor/canvas/tool/ToolGeneratorCopyMixin.h"
#include "match3/editor/canvas/tool/ToolGeneratorCopyPaste.h"
#include "match3/editor/canvas/tool/ToolGeneratorEdit.h"
#include "match3/editor/canvas/tool/ToolGeneratorRemove.h"
#include "match3/editor/canvas/tool/ToolGravityDraw.h"
#include "match3/editor/canvas/tool/ToolGravityRemove.h"
#include "match3/editor/canvas/tool/ToolPadlockDraw.h"
#include "match3/editor/canvas/tool/ToolPlate.h"
#include "match3/editor/canvas/tool/ToolPortalAdd.h"
#include "match3/editor/canvas/tool/ToolPortalRemove.h"
#include "match3/editor/canvas/tool/ToolTag.h"
#include "match3/editor/canvas/tool/ToolZone.h"
#include "match3/level/BorderSet.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellTag.h"
#include "match3/level/CellTagging.h"
#include "match3/level/CornerSet.h"
#include "match3/level/IPortalVisitor.h"
#include "match3/level/Level.h"
#include "match3/level/LevelWriter.h"
#include "match3/level/Portal.h"
#include "match3/level/Side.h"
#include "match3/level/Zone.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/fossil/FossilType.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/padlock/Padlock.h"
#include "match3/level/plate/PlateRegistry.h"
#include "match3/level/plate/PlateTemplate.h"
#include "match3/level/plate/PlateType.h"
#include "support/TouchScript.h"
#include "utils/ByteArray.h"

using editor_testing::ContextTest;
using match3::Side;
using match3::testsupport::TouchScript;

namespace {

// A stage point (x, y) is the canvas point (x, y): cell (r, c) spans x from 50c and y from 50r.
// Points inside a cell, by where in it: the centre and near each side.
struct At {
    int32_t row, column;
    // c centre; t, b, l, r near the top, bottom, left, right side; q in the top-left quarter,
    // Q in the bottom-right one
    char where = 'c';
    // Offsets are 5, 25 or 45 within the cell's 50. Only the left and right marks and the two
    // quadrant marks shift x, so a top or bottom mark stays centred: {1, 5, 'l'} gives x 255, and
    // {2, 0, 't'} gives x 25.
    double x() const {
        return column * 50 + (where == 'l' || where == 'q'   ? 5
                              : where == 'r' || where == 'Q' ? 45
                                                             : 25);
    }
    // The row's counterpart of x(): {2, 0, 't'} gives y 105, while a left or right mark leaves y
    // at the middle of the row.
    double y() const {
        return row * 50 + (where == 't' || where == 'q'   ? 5
                           : where == 'b' || where == 'Q' ? 45
                                                          : 25);
    }
};

// std::to_string writes six decimals. Dropping the trailing zeros stops at the point at the
// latest, so zeros of the whole part survive: 450 goes from "450.000000" to "450." and then "450".
std::string Num(double v) {
    std::string text = std::to_string(v);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// A stroke through the points, keys held around it (codes, pressed before and released after).
std::string StrokeThrough(const std::vector<At>& points, const std::vector<int>& keys = {}) {
    // Each line gets a time of its own, one more than the line before, so the events have a strict
    // order. An Alt click at {2, 0, 't'} reads "0 key down 18", "1 down 25 105", "2 up 25 105", "3
    // key up 18". There must be at least one point, since the release repeats the last one.
    std::string out;
    int time = 0;
    for (int key : keys)
        out += std::to_string(time++) + " key down " + std::to_string(key) + "\n";
    for (size_t i = 0; i < points.size(); ++i) {
        const char* kind = i == 0 ? "down" : "move";
        out += std::to_string(time++) + " " + kind + " " + Num(points[i].x()) + " " +
               Num(points[i].y()) + "\n";
    }
    out += std::to_string(time++) + " up " + Num(points.back().x()) + " " + Num(points.back().y()) +
           "\n";
    // Keys are released in the reverse order of their pressing, and only after the finger is up,
    // so they count as held for the whole stroke.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        out += std::to_string(time++) + " key up " + std::to_string(*it) + "\n";
    return out;
}

// Key codes as the touch scripts spell them; the hand-written script in the generator test uses
// the same 16.
constexpr int Shift = 16;
constexpr int Alt = 18;

// Keeps one scene, its input and one canvas widget for a whole test, so strokes build on each
// other. The helpers below turn parts of the level into short strings, which lets one comparison
// check both content and order.
class ToolStructureTest : public ContextTest {
protected:
    // The 450 x 450 block holds nine cells of 50 each way, and scrolling to the centre (225, 225)
    // lines the canvas up with the stage. The coordinates of At depend on both.
    ToolStructureTest() {
        scene->appendChild(widget.get());
        widget->assignBlock(kestrel::testsupport::FixedBlockAt(scene.get(), 0, 0, 450, 450, 1));
        kestrel::DisplayObjectUpdateList::Update(scene.get(), 0.016);
        input.resize(450, 450, 450, 450);
        context->loadEmptyLevel(true);
        widget->field().setScrollCenterXY(225, 225);
        // Drops what the set-up reported, so that the first message a test takes comes from its
        // own stroke.
        listener->take();
        // The clipboard belongs to a shared instance that outlives the fixture. Without clearing
        // it, a sequence copied in one test could turn up in the next one that pastes.
        match3::ToolGeneratorCopyMixin::Instance().clear();
    }
    ~ToolStructureTest() override {
        // The tools are locals of the test body and are already destroyed here, so the widget must
        // hold none of them while the scene is taken down.
        widget->selectTool(nullptr);
        scene->dispose();
        widget.reset();
    }

    // Runs the stroke with the tool; returns the undo steps it added.
    int stroke(match3::Tool& tool, const std::string& script) {
        widget->selectTool(&tool);
        // Read after the tool is selected, so that only steps made by the stroke itself are
        // counted.
        const int before = context->document().history().savedStates();
        TouchScript::Parse(script, "stroke", 450, 450)
            .dispatchDue(TouchScript::MaxTime, input, {}, scene.get());
        // Once the finger is up, a tool must have given back each autocommit lock it took, also
        // when the stroke changed nothing.
        EXPECT_EQ(context->autocommitLocks(), 0);
        // Taken before the tool is deselected, for the same reason as the first reading.
        const int steps = context->document().history().savedStates() - before;
        // The tests' tools are their locals: none stays selected past its stroke.
        widget->selectTool(nullptr);
        return steps;
    }

    // The straight sides through which chips leave the cell: R, B, L, T.
    std::string gravity(int32_t row, int32_t column) {
        // Letters follow the order of PrimaryCW and not the order of drawing, so a cell with right
        // and top gravity reads "RT" whichever came first. A cell without any reads "-".
        std::string out;
        for (const Side* side : Side::PrimaryCW)
            if (widget->structurePrimitives().hasGravity(row, column, *side))
                out += static_cast<char>(std::toupper(side->id[0]));
        return out.empty() ? "-" : out;
    }
    // The corner record's value at the cell's bottom-right, -1 for none.
    int32_t corner(int32_t row, int32_t column) {
        // The corner is looked up from the cell above and to the left of it: the corner between
        // (1, 1) and (2, 2) is asked for as (1, 1). The -1 keeps a missing record apart from a
        // recorded 0.
        const match3::CellCorner* record =
            level().field.corners.findCorner(row, column, Side::RightBottom);
        return record ? record->gravity : -1;
    }
    std::string portals() {
        // Gathers one line per portal in the order the level visits them, such as "normal 1,1
        // right > 1,5 left". The expected strings therefore depend on that order too.
        struct Collect : match3::IPortalVisitor {
            std::vector<std::string> lines;
            void visitPortal(match3::Portal& p) override {
                lines.push_back(p.type + " " + std::to_string(p.sourceRow) + "," +
                                std::to_string(p.sourceColumn) + " " +
                                std::string(p.sourceSide->id) + " > " +
                                std::to_string(p.targetRow) + "," + std::to_string(p.targetColumn) +
                                " " + std::string(p.targetSide->id));
            }
        } collect;
        level().field.portals.iterate(collect);
        std::string out;
        for (const auto& line : collect.lines)
            out += (out.empty() ? "" : " | ") + line;
        return out;
    }
    // The generators but the empty level's plain ones over row 0: cell, side, sequence.
    std::string generators() {
        std::string out;
        for (size_t i = 0; i < level().field.generators.count(); ++i) {
            const match3::Generator& g = *level().field.generators.at(i);
            // Sides are compared by address, as each is a single shared object. A top generator in
            // row 0 that has been given a sequence is still listed.
            if (g.row() == 0 && &g.side() == &Side::Top && !g.sequence)
                continue;
            out += (out.empty() ? "" : " | ") + std::to_string(g.row()) + "," +
                   std::to_string(g.column()) + " " + std::string(g.side().id) +
                   (g.sequence ? " seq " + *g.sequence : "") + (g.edgeOnly ? " edge" : "");
        }
        return out;
    }
    std::string plate(int32_t row, int32_t column, const Side& side) {
        // A border with no record and a border whose record carries no plate both read "-".
        const match3::CellBorder* border = level().field.borders.findBorder(row, column, side);
        return border && border->plate() ? std::string(border->plate()->type->id()) : "-";
    }

    // The scene has to be declared before the input, which takes its pointer while being
    // constructed. The widget is built on the base class's context, which exists before any member
    // here.
    kestrel::SceneRef scene = kestrel::DisplayObject::Make<kestrel::Scene>(nullptr, 450.0, 450.0);
    kestrel::ControllerSceneInput input{scene.get()};
    kestrel::DisplayRef<match3::CanvasWidget> widget =
        kestrel::DisplayObject::Make<match3::CanvasWidget>(*context, nullptr);
};

// The cases run in order on one level, and each starts from what the earlier ones left. The second
// needs the "R" that the first put on (2, 2) to show that drawing replaces a direction, while the
// third shows that adding keeps it.
TEST_F(ToolStructureTest, GravityIsDrawnAlongADragAndToggledByAClick) {
    match3::ToolGravityDraw draw(match3::ToolGravityDraw::Mode::Draw);
    match3::ToolGravityDraw add(match3::ToolGravityDraw::Mode::Add);
    match3::ToolGravityRemove remove;
    struct Case {
        const char* what;
        match3::Tool* tool;
        std::string script;
        int steps;
        std::vector<std::pair<At, const char*>> cells;  // cell and its outgoing gravity
    };
    // A drag gives each cell gravity towards the next one, so the last cell gets nothing new:
    // after (2, 2), (2, 3), (2, 4) the first two read "R" and (2, 4) keeps its "B". Only steps to
    // a side neighbour count; (5, 5) to (6, 6) is diagonal and (6, 6) to (6, 8) skips a cell.
    for (const Case& c : std::vector<Case>{
             {"rightwards, drawn",
              &draw,
              StrokeThrough({{2, 2}, {2, 3}, {2, 4}}),
              1,
              {{{2, 2}, "R"}, {{2, 3}, "R"}, {{2, 4}, "B"}}},
             {"back down, drawn: one direction kept",
              &draw,
              StrokeThrough({{2, 2}, {3, 2}, {4, 2}}),
              1,
              {{{2, 2}, "B"}, {{3, 2}, "B"}, {{2, 3}, "R"}}},
             {"added beside", &add, StrokeThrough({{2, 3}, {1, 3}}), 1, {{{2, 3}, "RT"}}},
             {"a diagonal step and a jump draw nothing",
              &draw,
              StrokeThrough({{5, 5}, {6, 6}, {6, 8}}),
              0,
              {{{5, 5}, "B"}, {{6, 6}, "B"}}},
             {"a click near the bottom takes the automatic gravity away",
              &draw,
              StrokeThrough({{6, 1, 'b'}}),
              1,
              {{{6, 1}, "-"}}},
             {"a second click gives it back", &draw, StrokeThrough({{6, 1, 'b'}}), 1, {{{6, 1}, "B"}}},
             {"the last row has none to toggle off, so a click adds it",
              &add,
              StrokeThrough({{8, 0, 'b'}}),
              1,
              {{{8, 0}, "B"}}},
             {"removed over a row",
              &remove,
              StrokeThrough({{2, 2}, {2, 3}, {2, 4}}),
              1,
              {{{2, 2}, "-"}, {{2, 3}, "-"}, {{2, 4}, "-"}, {{3, 2}, "B"}}},
         }) {
        EXPECT_EQ(stroke(*c.tool, c.script), c.steps) << c.what;
        // The cells listed include some the stroke must not touch, such as (3, 2) under the
        // cleared row.
        for (const auto& [at, wanted] : c.cells)
            EXPECT_EQ(gravity(at.row, at.column), wanted)
                << c.what << " " << at.row << "," << at.column;
    }
    // An interrupted click changes nothing.
    widget->selectTool(&draw);
    const int32_t finger = input.beginInput();
    // The point (75, 295) lies in cell (5, 1), 45 down from its top. That is the same place within
    // a cell as the click that took the gravity of (6, 1) away, so a completed click here would
    // show.
    input.moveTouch(finger, 75, 295);
    input.beginTouch(finger);
    // Delivers the press before the cancel is queued, so that the tool has really begun a click
    // when it is interrupted.
    input.process();
    input.cancelTouch(finger);
    input.endInput(finger);
    input.process();
    EXPECT_EQ(gravity(5, 1), "B");
    // This part bypasses stroke(), so it has to deselect the local tool itself.
    widget->selectTool(nullptr);
}

TEST_F(ToolStructureTest, DiagonalGravityGoesOnTheCornerOfThePointersQuadrant) {
    // The values 3 and 0 are stored in the corner record as given, while 16 leaves the corner
    // without a record.
    match3::ToolDiagGravity left(3), automatic(16), blocked(0);
    // The bottom-right quadrant of (1, 1) and the top-left one of (2, 2) name the same corner.
    EXPECT_EQ(stroke(left, StrokeThrough({{1, 1, 'Q'}})), 1);
    EXPECT_EQ(corner(1, 1), 3);
    EXPECT_EQ(stroke(left, StrokeThrough({{1, 1, 'Q'}})), 0) << "already so";
    // The points (95, 95) and (105, 105) lie on either side of the corner at (100, 100), so this
    // stroke overwrites the 3 set from (1, 1) and adds no second record.
    EXPECT_EQ(stroke(blocked, StrokeThrough({{2, 2, 'q'}})), 1);
    EXPECT_EQ(corner(1, 1), 0);
    EXPECT_EQ(stroke(automatic, StrokeThrough({{2, 2, 'q'}})), 1);
    EXPECT_EQ(corner(1, 1), -1) << "automatic removes the record";
}

TEST_F(ToolStructureTest, PortalsLinkTheSidesUnderATouchsStartAndEnd) {
    match3::ToolPortalAdd normal("normal"), belt("belt");
    match3::ToolPortalRemove remove;
    struct Case {
        const char* what;
        match3::Tool* tool;
        std::string script;
        int steps;
        const char* portals;
    };
    // Tells a side without a view ("none") from a view with no portals left ("0/0"). The latter is
    // what remains at (1, 1) after the removal.
    const auto shown = [&](int32_t row, int32_t column, const Side& side) {
        const match3::CanvasPortal* view = widget->field().findPortal(row, column, side);
        return view ? std::to_string(view->sources.size()) + "/" +
                          std::to_string(view->targets.size())
                    : std::string("none");
    };
    // Each case adds to the portals left by the one before. Only the ends of a drag matter: the
    // first passes through (1, 3), the second does not, and both name the same link, so the repeat
    // makes no undo step. The removal touches only the target side, yet the whole portal goes.
    for (const Case& c : std::vector<Case>{
             {"a drag from the right of (1, 1) to the left of (1, 5)", &normal,
              StrokeThrough({{1, 1, 'r'}, {1, 3}, {1, 5, 'l'}}), 1, "normal 1,1 right > 1,5 left"},
             {"the same drag again", &normal, StrokeThrough({{1, 1, 'r'}, {1, 5, 'l'}}), 0,
              "normal 1,1 right > 1,5 left"},
             {"a belt click links a side to itself", &belt, StrokeThrough({{4, 4, 't'}}), 1,
              "normal 1,1 right > 1,5 left | belt 4,4 top > 4,4 top"},
             {"removed where it ends", &remove, StrokeThrough({{1, 5, 'l'}}), 1, "belt 4,4 top > 4,4 top"},
         }) {
        EXPECT_EQ(stroke(*c.tool, c.script), c.steps) << c.what;
        EXPECT_EQ(portals(), c.portals) << c.what;
    }
    // The views at the ends follow at once: sources / targets.
    EXPECT_EQ(shown(1, 1, Side::Right), "0/0");
    // A portal from a side to itself counts once as a source and once as a target of the same
    // view.
    EXPECT_EQ(shown(4, 4, Side::Top), "1/1");
}

// Covers placing, erasing and pasting with a table of strokes, then the copied sequence with
// strokes that depend on the state the table leaves.
TEST_F(ToolStructureTest, GeneratorsArePlacedAlongADragCopiedAndPasted) {
    match3::ToolGeneratorEdit edit;
    match3::ToolGeneratorRemove remove;
    match3::ToolGeneratorCopyPaste copy(match3::ToolGeneratorCopyPaste::Copy);
    match3::ToolGeneratorCopyPaste paste(match3::ToolGeneratorCopyPaste::Paste);
    struct Case {
        const char* what;
        match3::Tool* tool;
        std::string script;
        int steps;
        const char* generators;
    };
    // The side under the start holds for the whole drag: the first case ends near the bottom of
    // (3, 2) but places on its top. The step from (2, 1) to (3, 2) is diagonal and still places.
    // The second case starts on a generator, so (2, 3) stays empty.
    const std::vector<Case> cases{
        {"a drag from an empty top side places along the row, each on its top", &edit,
         StrokeThrough({{2, 0, 't'}, {2, 1}, {3, 2, 'b'}}), 1, "2,0 top | 2,1 top | 3,2 top"},
        {"a click on a generator opens its editor and the drag adds nothing", &edit,
         StrokeThrough({{2, 0, 't'}, {2, 3}}), 0, "2,0 top | 2,1 top | 3,2 top"},
        {"paste with an empty clipboard places a default generator", &paste,
         StrokeThrough({{2, 4, 't'}, {2, 5}}), 1, "2,0 top | 2,1 top | 3,2 top | 2,4 top | 2,5 top"},
        {"Shift erases the sides passed over", &edit, StrokeThrough({{2, 4, 't'}, {2, 5, 't'}}, {Shift}),
         1, "2,0 top | 2,1 top | 3,2 top"},
        {"removed", &remove, StrokeThrough({{3, 2, 't'}}), 1, "2,0 top | 2,1 top"},
    };
    std::vector<std::string> heard;
    for (const Case& c : cases) {
        EXPECT_EQ(stroke(*c.tool, c.script), c.steps) << c.what;
        EXPECT_EQ(generators(), c.generators) << c.what;
        // Taking the messages after each stroke empties the listener, so heard[i] holds just what
        // case i reported.
        heard.push_back(listener->take());
    }
    EXPECT_EQ(heard[1], "edit generator");
    // The views follow at once.
    EXPECT_NE(widget->field().findGenerator(2, 1, Side::Top)->generator, nullptr);
    // The view of the side stays after the removal; only its generator becomes null.
    EXPECT_EQ(widget->field().findGenerator(3, 2, Side::Top)->generator, nullptr);
    EXPECT_EQ(heard[2], "generator.add generator | generator.add generator")
        << "each pasted default generator is reported added, and nothing edited";

    // A copied sequence: the generator at (2, 0) gets one, an Alt click copies it (changing
    // nothing), a Shift drag of a new row pastes it onto each generator placed.
    widget->structurePrimitives().findLevelGenerator(2, 0, Side::Top)->sequence = "AB";
    // The sequence was written straight into the level, outside the undo history. Copying it
    // changes only the clipboard, so no step is made.
    EXPECT_EQ(stroke(edit, StrokeThrough({{2, 0, 't'}}, {Alt})), 0);
    EXPECT_GT(match3::ToolGeneratorCopyMixin::Instance().copy().length(), 0u);
    EXPECT_EQ(stroke(edit, StrokeThrough({{3, 0, 'l'}, {3, 1}}, {Shift})), 0)
        << "a Shift start erases: nothing there";
    // Written by hand because StrokeThrough presses its keys before the touch. Here the finger
    // goes down without Shift on the left of (3, 0) and places a plain generator. Shift comes
    // next, so only (3, 1), reached by the move to (75, 175), takes the copied sequence.
    EXPECT_EQ(stroke(edit,
                     "0 down 5 175\n1 key down 16\n2 move 75 175\n3 up 75 175\n"
                     "4 key up 16\n"),
              1);
    EXPECT_EQ(generators(), "2,0 top seq AB | 2,1 top | 3,0 left | 3,1 left seq AB");
    // The copy tool with Shift pastes, the paste tool with Shift copies.
    EXPECT_EQ(stroke(copy, StrokeThrough({{2, 1, 't'}, {2, 2}}, {Shift})), 1);
    EXPECT_EQ(generators(),
              "2,0 top seq AB | 2,1 top seq AB | 3,0 left | 3,1 left seq AB | 2,2 top seq AB");
    // Copies the generator at (3, 0), which has no sequence. This replaces "AB" on the clipboard,
    // so the next paste at (2, 6) places a plain generator.
    EXPECT_EQ(stroke(paste, StrokeThrough({{3, 0, 'l'}}, {Shift})), 0);
    EXPECT_EQ(stroke(paste, StrokeThrough({{2, 6, 't'}})), 1);
    EXPECT_EQ(generators(),
              "2,0 top seq AB | 2,1 top seq AB | 3,0 left | 3,1 left seq AB | "
              "2,2 top seq AB | 2,6 top");
}

// A plate on the top of a cell in row 2 is read back as the bottom of the cell above it, in row 1.
TEST_F(ToolStructureTest, PlatesGoOnTheSideOfTheTouchsStart) {
    match3::ToolPlate blocker(&match3::PlateRegistry::Blocker());
    match3::ToolPlate erase(nullptr);
    // The start near the top of (2, 1) fixes the side for the whole drag. The last point lies near
    // the bottom of (2, 3), but that side gets no plate.
    EXPECT_EQ(stroke(blocker, StrokeThrough({{2, 1, 't'}, {2, 2}, {2, 3, 'b'}})), 1);
    for (int32_t column : {1, 2, 3})
        EXPECT_EQ(plate(1, column, Side::Bottom), "blocker") << column;
    EXPECT_EQ(plate(2, 3, Side::Bottom), "-");
    // Shift turns the same tool into an eraser for the sides passed over, here columns 1 and 2;
    // column 3 is not reached and keeps its plate.
    EXPECT_EQ(stroke(blocker, StrokeThrough({{2, 1, 't'}, {2, 2}}, {Shift})), 1);
    EXPECT_EQ(plate(1, 1, Side::Bottom), "-");
    EXPECT_EQ(plate(1, 2, Side::Bottom), "-");
    EXPECT_EQ(plate(1, 3, Side::Bottom), "blocker");
    // A tool made without a plate type erases and needs no key.
    EXPECT_EQ(stroke(erase, StrokeThrough({{2, 3, 't'}})), 1);
    EXPECT_EQ(plate(1, 3, Side::Bottom), "-");
}

TEST_F(ToolStructureTest, FossilsArePlacedTurnedAndErasedByOneTouchEach) {
    const match3::FossilType& type = *match3::FossilType::All[0];
    match3::ToolFossil place(&type, match3::FossilRotation::Base);
    match3::ToolFossil erase(nullptr, match3::FossilRotation::Base);
    // The fossil goes where the finger comes down; the move to (4, 4) must neither shift it nor
    // add another.
    EXPECT_EQ(stroke(place, StrokeThrough({{2, 2}, {4, 4}})), 1) << "moves place nothing more";
    // Stops the test when the count is wrong, because the next lines read the first entry.
    ASSERT_EQ(level().field.fossils.list.size(), 1u);
    EXPECT_EQ(level().field.fossils.list[0]->cellRow, 2);
    EXPECT_EQ(level().field.fossils.list[0]->rotation, &match3::FossilRotation::Base);
    EXPECT_NE(widget->field().findFossil(*level().field.fossils.list[0]), nullptr);
    // A second touch with the same type on the fossil turns it from Base to Rotate180, and the
    // list still holds one.
    EXPECT_EQ(stroke(place, StrokeThrough({{2, 2}})), 1);
    ASSERT_EQ(level().field.fossils.list.size(), 1u);
    EXPECT_EQ(level().field.fossils.list[0]->rotation, &match3::FossilRotation::Rotate180);
    EXPECT_NE(widget->field().findFossil(*level().field.fossils.list[0]), nullptr)
        << "the turned fossil is a new template with a view of its own";
    EXPECT_EQ(stroke(erase, StrokeThrough({{2, 2}})), 1);
    EXPECT_TRUE(level().field.fossils.list.empty());
}

TEST_F(ToolStructureTest, PadlockCellsAreAddedOrTakenOutByWhereTheDragStarts) {
    match3::ToolPadlockDraw draw;
    // With no padlock selected the stroke has nothing to edit and must end without a step.
    EXPECT_EQ(stroke(draw, StrokeThrough({{1, 1}, {1, 2}})), 0) << "no selected padlock";
    context->createPadlock(level().field.padlocks);
    match3::Padlock* padlock = level().field.padlocks.padlocks.at(0);
    widget->selectPadlock(padlock);
    // Scans row by row, so the string does not depend on the order in which the cells were drawn.
    const auto cells = [&] {
        std::string out;
        for (int32_t r = 0; r < 9; ++r)
            for (int32_t c = 0; c < 9; ++c)
                if (padlock->contains(r, c))
                    out += std::to_string(r) + "," + std::to_string(c) + " ";
        return out;
    };
    // The start (1, 1) is not yet in the padlock, so the whole stroke adds.
    EXPECT_EQ(stroke(draw, StrokeThrough({{1, 1}, {1, 2}, {2, 2}})), 1);
    EXPECT_EQ(cells(), "1,1 1,2 2,2 ");
    // The start (1, 2) decides for the whole stroke: (1, 2) and (2, 2) are taken out, and (1, 3),
    // which was never in, is not added. Only (1, 1) is left.
    EXPECT_EQ(stroke(draw, StrokeThrough({{1, 2}, {1, 3}, {2, 2}})), 1) << "a start inside removes";
    EXPECT_EQ(cells(), "1,1 ");
}

TEST_F(ToolStructureTest, TheZoneSpansTheDragsStartAndEnd) {
    match3::ToolZone zone;
    context->createZone();
    // The zone just created is the last in the list.
    match3::Zone* selected = level().zones().back();
    widget->selectZone(selected);
    // The drag runs up and to the left, so its ends have to be sorted into minimum and maximum:
    // rows 5 and 2 give 2 to 5, columns 7 and 3 give 3 to 7. The point between them has no effect
    // on the result.
    EXPECT_EQ(stroke(zone, StrokeThrough({{5, 7}, {4, 6}, {2, 3}})), 1);
    EXPECT_EQ(selected->minRow, 2);
    EXPECT_EQ(selected->maxRow, 5);
    EXPECT_EQ(selected->minColumn, 3);
    EXPECT_EQ(selected->maxColumn, 7);
}

TEST_F(ToolStructureTest, TagsAreSetWithTheToolsBitOrClearedFromATaggedStart) {
    match3::ToolTag add(true), remove(false);
    context->createTag();
    widget->selectTag(level().tags.getTags().back());
    // One character per cell for the first five of row 1: a point for a cell without the current
    // tag, otherwise the bit it was tagged with.
    const auto marks = [&] {
        std::string out;
        for (int32_t c = 0; c < 5; ++c) {
            const match3::CellTagging* t = widget->structurePrimitives().getCurrentTagAt(1, c);
            out += t ? (t->bit ? '1' : '0') : '.';
        }
        return out;
    };
    // From an untagged start, a tool built with false does not clear but tags the cells with bit
    // 0.
    EXPECT_EQ(stroke(remove, StrokeThrough({{1, 0}, {1, 1}, {1, 2}})), 1);
    EXPECT_EQ(marks(), "000..");
    EXPECT_EQ(stroke(add, StrokeThrough({{1, 3}, {1, 4}})), 1);
    EXPECT_EQ(marks(), "00011");
    // The start (1, 1) carries the tag, so the stroke clears each cell it passes, whatever its
    // bit: (1, 3) loses its 1 along with the zeros. This leaves "0...1".
    EXPECT_EQ(stroke(remove, StrokeThrough({{1, 1}, {1, 2}, {1, 3}})), 1) << "a tagged start clears";
    EXPECT_EQ(marks(), "0...1");
}

// Every tool's drag far off the field and wholly past the coordinate limit, with a zone, a
// padlock and a tag selected: the level's file stays the same and no undo step is made.
TEST_F(ToolStructureTest, StrokesPastTheCoordinateLimitLeaveTheLevelAlone) {
    // The zone, padlock and tag tools need a selection to have anything to edit; without one they
    // would pass this test by doing nothing.
    context->createZone();
    widget->selectZone(level().zones().back());
    context->createPadlock(level().field.padlocks);
    widget->selectPadlock(level().field.padlocks.padlocks.at(0));
    context->createTag();
    widget->selectTag(level().tags.getTags().back());
    match3::ToolGravityDraw draw(match3::ToolGravityDraw::Mode::Draw);
    match3::ToolGravityDraw add(match3::ToolGravityDraw::Mode::Add);
    match3::ToolGravityRemove gravityRemove;
    match3::ToolDiagGravity diagonal(3);
    match3::ToolPortalAdd portal("normal");
    match3::ToolPortalRemove portalRemove;
    match3::ToolGeneratorEdit edit;
    match3::ToolGeneratorRemove generatorRemove;
    match3::ToolGeneratorCopyPaste paste(match3::ToolGeneratorCopyPaste::Paste);
    match3::ToolPlate plate(&match3::PlateRegistry::Solid());
    match3::ToolFossil fossil(match3::FossilType::All[2], match3::FossilRotation::RotateLeft);
    match3::ToolPadlockDraw padlock;
    match3::ToolZone zone;
    match3::ToolTag tag(true);
    const std::vector<match3::Tool*> tools{
        &draw,  &add,   &gravityRemove, &diagonal, &portal, &portalRemove, &edit, &generatorRemove,
        &paste, &plate, &fossil,        &padlock,  &zone,   &tag};
    kestrel::ByteArray before, after;
    // Saved after the zone, padlock and tag are created, so that both texts contain them and only
    // the strokes could make a difference.
    match3::LevelWriter::Instance().saveText(level(), before);
    // At zoom 1 the view reaches 225 to each side of its centre. The extra 300 therefore keeps
    // even the nearest edge 75 beyond the last cell allowed, so no point of the stroke falls
    // within the limit.
    const double past = (match3::CanvasKeys::MaxCoordinate + 1) * 50.0 + 300;
    // Covers both signs and both zooms. At zoom 0.2 the view shows 2250 canvas units across. The
    // value 1e300 fits no integer type, so a pointer there has to be rejected before its position
    // is converted to a cell number.
    for (auto [x, y, zoom] : {std::tuple{1e12, -1e12, 0.2}, std::tuple{past, past, 1.0},
                              std::tuple{-past, -past, 1.0}, std::tuple{1e300, 1e300, 0.2}}) {
        widget->field().setZoom(zoom);
        widget->field().setScrollCenterXY(x, y);
        // The script crosses the view from corner to corner, so the start, the moves and the end
        // are all tried off the field. The tool's index and the scroll position in the message
        // tell which combination failed.
        for (size_t i = 0; i < tools.size(); ++i)
            EXPECT_EQ(
                stroke(*tools[i], "0 down 0 0\n1 move 100 60\n2 move 449 449\n3 up 449 449\n"), 0)
                << "tool " << i << " at " << x;
    }
    match3::LevelWriter::Instance().saveText(level(), after);
    // The comparison of the saved text catches a change that was made without an undo step, which
    // the count in the loop would miss.
    EXPECT_EQ(after.toString(), before.toString());
}

}  // namespace
