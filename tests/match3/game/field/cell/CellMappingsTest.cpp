// The field objects of loaded cells over the valves level (tests/tools/field_valves_level.py):
// an anchor on every cell, the fall-away arrow, the valves of the generators with their icons,
// places and turns (tests/tools/valve_golden.py), the hidden rule at creation and after each
// generation, and what unloading leaves.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "display/atlas/DisplayCollection.h"
#include "display/resource/ResourceTag.h"
#include "display/resource/ResourceTagSet.h"
#include "error/KestrelError.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/game/TaskIconMapping.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellMappings.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cell/GeneratorObject.h"
#include "match3/game/field/cell/ValveGolden.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/object/SpriteFieldObject.h"
#include "match3/game/field/resources/FieldIcons.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/CellType.h"
#include "match3/level/Side.h"
#include "math/Matrix2D.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;

// The level all tests of this file load. Its board is three by three, and the coordinates, sides
// and counts in the expectations below follow its layout, so a change to the level must be carried
// through them: 9 cells, 6 generators with valves and one fall-away cell at row 2, column 2.
constexpr const char* Level = GEMVALE_TEST_DATA "/levels/field-valves.match3";

// A tag that tells whether it is asked to load.
struct ProbeTag : kestrel::ResourceTag {
    using ResourceTag::isLoadRequested;
    using ResourceTag::ResourceTag;
};

// "ValveGenerates" notes what it was given in the global `generated`.
FieldHarness::OwnContent Content() {
    // The display bundle holds a single empty symbol, so icon names resolve to nothing until a
    // test adds a template itself. The script appends to `generated` rather than replacing it,
    // which lets a test see how many times the handler ran and in which order.
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(), R"(
        local fx = require("core.fx")
        generated = ""
        return {
            ValveGenerates = function(view, number)
                generated = generated .. type(view) .. " " .. tostring(number) .. ";"
                return fx.wait(0)
            end,
        }
    )",
            ""};
}

// Googletest constructs this fixture anew for each test, so unloaded cells, changed generator
// sequences and text gathered in Lua don't leak from one test into the next.
class CellMappingsTest : public ::testing::Test {
protected:
    // The harness has to be started before a level is loaded into it; loading fills the cells, so
    // a test begins with the anchors, valves, arrow and chips already on the field.
    void SetUp() override {
        harness.start();
        harness.loadLevel(Level);
    }

    GameField& field() { return harness.field(); }
    Field& board() { return harness.engine().field(); }
    // The result of getAnyCell is dereferenced unchecked, so callers may pass just positions that
    // exist on the board, here rows and columns 0 to 2.
    EngineCell& cell(int32_t row, int32_t column) { return *board().getAnyCell(row, column); }
    // The generator edge into the cell from the side.
    CellEdge& edgeOf(int32_t row, int32_t column, const Side& side) {
        // Finds the generator first, then walks the cell's linked list of ingoing edges for the
        // one that carries it. The check of `node` inside the loop matters: without it a missing
        // generator would match the first edge whose own generator is null, such as an edge from a
        // neighbouring cell.
        GeneratorNode* node = board().generators().find(row, column, side);
        for (CellEdge* e = cell(row, column).ingoingFirst; e; e = e->nextIngoing)
            if (node && e->generator() == node)
                return *e;
        // A reference can't stand for "not found", so a wrong position or side raises, and
        // googletest reports the exception as a failure of the running test.
        throw std::logic_error("no generator edge");
    }
    // Gives null when the edge exists but has no valve object, for instance after its cell was
    // unloaded; a side without a generator raises in edgeOf instead.
    GeneratorObject* valveAt(int32_t row, int32_t column, const Side& side) {
        return field().cells().cellMappings().valveOn(edgeOf(row, column, side));
    }
    std::string generated() {
        // getGlobal pushes the value on the Lua stack, and the pop below balances it. The text is
        // copied into a std::string before the pop, because the value may be collected once it has
        // left the stack.
        kestrel::LuaState& lua = *harness.resources().lua;
        lua.getGlobal("generated");
        std::string text = lua.toString(-1).value_or("<none>");
        lua.pop();
        return text;
    }
    // Covers the whole three by three board, including cells a test has unloaded already;
    // unloading such a cell again is allowed and does nothing more.
    void unloadAll() {
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 3; ++c)
                field().cells().unloadCell(r, c);
    }

    FieldHarness harness{Content()};
};

TEST_F(CellMappingsTest, EveryLoadedCellHasAnAnchorOnItsCentreAndTheFallAwayCellItsArrow) {
    const CellMappings& mappings = field().cells().cellMappings();
    // The count is taken through the same mappings object at the end of the test as well, which
    // shows that the load of a position off the board adds no anchor.
    EXPECT_EQ(mappings.anchorCount(), 9u);
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            CellObject* anchor = field().cells().getCellMapping(cell(r, c));
            ASSERT_NE(anchor, nullptr) << r << "," << c;
            EXPECT_EQ(anchor->row, r);
            EXPECT_EQ(anchor->column, c);
            // Cells are 114 units apart and the column gives x while the row gives y: the cell at
            // row 1, column 2 has its anchor at (228, 114). Swapping the two would go unnoticed on
            // the diagonal, hence the check of all nine cells.
            EXPECT_EQ(anchor->x(), c * 114.0);
            EXPECT_EQ(anchor->y(), r * 114.0);
            // An anchor draws nothing itself, yet it holds an order token, so it has a place in
            // the drawing order without having a view.
            EXPECT_EQ(anchor->primaryView(), nullptr);
            EXPECT_NE(anchor->orderToken(), nullptr);
            const bool fallAway = r == 2 && c == 2;
            // Cell types are compared by address, as CellType's constants are single shared
            // objects.
            EXPECT_EQ(anchor->type, fallAway ? &CellType::FallAway : &CellType::Normal);
            if (!fallAway) {
                EXPECT_EQ(anchor->arrowSprite, nullptr);
                continue;
            }
            SpriteFieldObject* arrow = anchor->arrowSprite;
            ASSERT_NE(arrow, nullptr);
            EXPECT_TRUE(field().hasObject(*arrow));
            EXPECT_EQ(arrow->view()->sortLayer(), SortLayer::FallAwayArrows);
            EXPECT_EQ(arrow->x(), 228.0);
            EXPECT_EQ(arrow->y(), 228.0);
        }
    }
    // Positions of the loaded frame without an engine cell get nothing.
    field().cells().loadCell(5, 5);
    EXPECT_EQ(mappings.anchorCount(), 9u);
}

// Unloading happens in two stages. unloadCell drops the mappings and the engine's hold on the
// objects at once, and the field takes them off in its next pass. The pointers kept here are
// therefore read before harness.step and not after it.
TEST_F(CellMappingsTest, UnloadingReleasesTheCellsObjectsWhichTheNextPassRemoves) {
    CellObject* anchor = field().cells().getCellMapping(cell(2, 2));
    SpriteFieldObject* arrow = anchor->arrowSprite;
    GeneratorObject* valve = valveAt(2, 1, Side::Bottom);
    ASSERT_NE(valve, nullptr);
    const size_t objects = field().objectCount();
    // The sum is 25. Unloading (2,2) takes an anchor, the arrow and a chip, and unloading (2,1)
    // takes an anchor, a valve and a chip: 6 objects, leaving 19. Loading (2,2) again brings back
    // its 3, which makes 22, or `objects - 3`.
    EXPECT_EQ(objects, 9u + 1 + 6 + 9) << "anchors, the arrow, the valves and the chips";
    field().cells().unloadCell(2, 2);
    field().cells().unloadCell(2, 1);
    EXPECT_EQ(field().cells().getCellMapping(cell(2, 2)), nullptr);
    EXPECT_EQ(field().cells().cellMappings().valveOn(edgeOf(2, 1, Side::Bottom)), nullptr);
    for (FieldObject* object : std::vector<FieldObject*>{anchor, arrow, valve}) {
        EXPECT_FALSE(object->engineHoldsRef());
        EXPECT_FALSE(object->alive());
    }
    // A second unload of the same cell before the pass must not release anything twice; the count
    // after the step shows that just the 6 objects went.
    field().cells().unloadCell(2, 2);
    harness.step(0);
    EXPECT_EQ(field().objectCount(), objects - 6);
    // Loading again makes new objects; a second load without an unload makes nothing more.
    field().cells().loadCell(2, 2);
    field().cells().loadCell(2, 2);
    harness.step(0);
    EXPECT_EQ(field().objectCount(), objects - 3);
    unloadAll();
    harness.step(0);
    EXPECT_EQ(field().objectCount(), 0u);
    EXPECT_EQ(field().cells().cellMappings().anchorCount(), 0u);
    EXPECT_EQ(field().cells().cellMappings().valveCount(), 0u);
}

// An effect on an anchor rides on its container (an anchor has no view) and keeps its drawn
// place when the anchor goes.
TEST_F(CellMappingsTest, EffectsOnAnAnchorKeepTheirPlaceWhenItIsUnloaded) {
    CellObject& anchor = *field().cells().getCellMapping(cell(1, 2));
    // The null template is enough here, because the test looks at the effect's place and
    // attachment and not at its picture.
    EffectObject* effect = field().createEffect(harness.context().display()->nullTemplate());
    // The request is to ride on the view, but the anchor has none, so the attachment falls back to
    // the container, as the next line checks.
    effect->placeAt(10, 20)->attachToObject(anchor, EffectObject::ATTACH_TO_VIEW);
    EXPECT_EQ(effect->getAttachType(), EffectObject::ATTACH_TYPE_CONTAINER);
    const size_t objects = field().objectCount();
    field().cells().unloadCell(1, 2);
    harness.step(0);
    // The anchor went back to its pool: only the field is asked.
    EXPECT_EQ(field().cells().getCellMapping(cell(1, 2)), nullptr);
    EXPECT_LT(field().objectCount(), objects);
    ASSERT_TRUE(field().hasObject(*effect));
    EXPECT_EQ(effect->getAttachType(), EffectObject::ATTACH_TYPE_DETACHED);
    // The offset (10, 20) was relative to the anchor at (228, 114). Once detached, the effect
    // holds the sum, (238, 134), as its own position; keeping the bare offset would make it jump
    // towards the field's origin.
    EXPECT_EQ(effect->x(), 228.0 + 10);
    EXPECT_EQ(effect->y(), 114.0 + 20);
    EXPECT_TRUE(effect->alive());
}

TEST_F(CellMappingsTest, ValvesShowTheFirstThreeTagsWithIconsInTagOrder) {
    ColorSet& colors = harness.engine().colors();
    // The colour icons are looked up through the engine's own colours instead of being written
    // out, while the other names are fixed. A colour without an icon makes value() raise here,
    // before a valve is compared.
    const std::string red = TaskIconMapping::Find(colors, "red").value();
    const std::string purple = TaskIconMapping::Find(colors, "purple").value();
    const std::string blue = TaskIconMapping::Find(colors, "blue").value();
    using Icons = std::vector<std::string>;
    // The rows cover a full list of three, a single icon, none and two. The valve at (1,2) still
    // exists with an empty list, so having no icon doesn't mean having no valve.
    const struct {
        int32_t row, column;
        const Side& side;
        Icons icons;
    } cases[] = {
        {0, 0, Side::Top, Icons{"GameUI.TaskBomb.TaskBomb", red, "GameUI.TaskLine.TaskLine"}},
        {1, 0, Side::Left, Icons{"GameUI.TaskIce.TaskIce"}},
        {1, 2, Side::Right, Icons{}},
        {2, 1, Side::Bottom, Icons{purple, blue}},
    };
    for (const auto& c : cases) {
        GeneratorObject* valve = valveAt(c.row, c.column, c.side);
        ASSERT_NE(valve, nullptr) << c.row << "," << c.column;
        EXPECT_EQ(valve->icons(), c.icons) << c.row << "," << c.column;
        EXPECT_EQ(valve->view()->sortLayer(), SortLayer::GeneratorValve);
    }
    EXPECT_EQ(field().cells().cellMappings().valveCount(), 6u);
}

TEST_F(CellMappingsTest, ValvesSitOnTheMiddleOfTheGeneratorsEdgeTurnedByItsSide) {
    // The table holds the expected results. Positions must match to within a few units in the last
    // place, while the angle gets an absolute tolerance of 1e-12, since a relative comparison is
    // of little use for values near zero.
    for (const valve_golden::Placement& p : valve_golden::Placements) {
        GeneratorObject* valve = valveAt(p.row, p.column, *Side::Find(p.side));
        ASSERT_NE(valve, nullptr) << p.side;
        EXPECT_DOUBLE_EQ(valve->x(), p.x) << p.row << "," << p.column;
        EXPECT_DOUBLE_EQ(valve->y(), p.y) << p.row << "," << p.column;
        EXPECT_NEAR(valve->containerTransform()->angle.base(), p.angle, 1e-12) << p.side;
    }
}

TEST_F(CellMappingsTest, IconsArePlacedByTheirCount) {
    // IconMatrix is static and writes into `m`, so no valve is needed. Equal a and d with b and c
    // at zero mean an even scale without turn or skew; tx and ty are the icon's offset, which
    // depends on both its index and the count.
    for (const valve_golden::Icon& icon : valve_golden::Icons) {
        kestrel::Matrix2D m;
        GeneratorObject::IconMatrix(static_cast<size_t>(icon.index),
                                    static_cast<size_t>(icon.count), m);
        const std::string at = std::to_string(icon.index) + " of " + std::to_string(icon.count);
        EXPECT_DOUBLE_EQ(m.a, icon.scale) << at;
        EXPECT_DOUBLE_EQ(m.d, icon.scale) << at;
        EXPECT_EQ(m.b, 0) << at;
        EXPECT_EQ(m.c, 0) << at;
        EXPECT_DOUBLE_EQ(m.tx, icon.x) << at;
        EXPECT_DOUBLE_EQ(m.ty, icon.y) << at;
    }
}

// A finite valve is hidden while its generator has no special content, judged when it is made
// and after each generation only; a valve that is not finite is always shown.
TEST_F(CellMappingsTest, FiniteValvesHideWhenTheirGeneratorHasNoContentLeft) {
    // Three valves of the top row show the three situations: finite with content, finite without
    // content, and not finite. The references stay valid until a cell is unloaded, which is done
    // last and just for (0,1).
    GeneratorObject& content = *valveAt(0, 1, Side::Top);
    GeneratorObject& plain = *valveAt(0, 2, Side::Top);
    GeneratorObject& endless = *valveAt(0, 0, Side::Top);
    EXPECT_TRUE(content.finite());
    EXPECT_FALSE(content.hidden());
    EXPECT_TRUE(plain.finite());
    EXPECT_TRUE(plain.hidden());
    EXPECT_FALSE(endless.finite());
    EXPECT_FALSE(endless.hidden());

    GeneratorNode& node = *board().generators().find(0, 1, Side::Top);
    Chip& chip = *cell(0, 1).currentChip;
    // Taking the content away changes nothing on the valve by itself; the rule is judged again
    // when chipGenerated is reported, so the valve hides two steps later.
    node.setSequence(nullptr);
    EXPECT_FALSE(content.hidden());
    chip.velocityBegin = 360000;
    field().cells().chipGenerated(chip, edgeOf(0, 1, Side::Top));
    EXPECT_TRUE(content.hidden());
    node.setSequence(sequence::GeneratorParser::Instance().parse("bomb"));
    chip.velocityBegin = 90000;
    field().cells().chipGenerated(chip, edgeOf(0, 1, Side::Top));
    EXPECT_FALSE(content.hidden());
    field().cells().chipGenerated(chip, edgeOf(0, 0, Side::Top));
    EXPECT_FALSE(endless.hidden());
    // One entry per report that reached a valve. A velocityBegin of 360000 arrives in the script
    // as 1 and 90000, a quarter of it, as 0.5, which fits a square root. The third entry comes
    // from the same chip reported at the edge of (0,0).
    EXPECT_EQ(generated(), "userdata 1;userdata 0.5;userdata 0.5;");
    // An edge without a valve plays nothing.
    field().cells().unloadCell(0, 1);
    field().cells().chipGenerated(chip, edgeOf(0, 1, Side::Top));
    EXPECT_EQ(generated(), "userdata 1;userdata 0.5;userdata 0.5;");
}

TEST_F(CellMappingsTest, IconPicturesAreMadeOncePerFieldAndTheirTagsAskedToLoad) {
    // The symbol is added after the harness has started, so the templates are looked up when an
    // icon is asked for and not gathered in advance.
    kestrel::DisplayCollection& display = *harness.context().display();
    display.addTemplate("GameUI.TaskBomb.TaskBomb", display.nullTemplate());
    auto tag = std::make_shared<ProbeTag>("GameUI.TaskBomb");
    harness.context().tags()->addTag("GameUI.TaskBomb", tag);
    kestrel::DisplayObject* other = nullptr;
    {
        // A second field in its own scope makes the lifetime visible: its icon requests keep the
        // tag asked for, and they are dropped when the field is destroyed. `other` must not be
        // used after the closing brace.
        GameField second(harness.resources(), false);
        other = second.get_icon("GameUI.TaskBomb.TaskBomb");
        ASSERT_NE(other, nullptr);
        EXPECT_TRUE(tag->isLoadRequested());
    }
    // The field's requests went with it.
    EXPECT_FALSE(tag->isLoadRequested());
    kestrel::DisplayObject* bomb = field().get_icon("GameUI.TaskBomb.TaskBomb");
    ASSERT_NE(bomb, nullptr);
    // The same pointer comes back for a repeated name, so the picture is shared by its users
    // within one field.
    EXPECT_EQ(field().get_icon("GameUI.TaskBomb.TaskBomb"), bomb);
    EXPECT_EQ(field().get_icon("GameUI.TaskNone.TaskNone"), nullptr);
    display.addTemplate("GameUI.TaskNone.TaskNone", display.nullTemplate());
    // Missing stays missing for this field.
    EXPECT_EQ(field().get_icon("GameUI.TaskNone.TaskNone"), nullptr);
    // A missing symbol asks its library for nothing; a second symbol of a library asked
    // already adds no request.
    auto line = std::make_shared<ProbeTag>("GameUI.TaskLine");
    harness.context().tags()->addTag("GameUI.TaskLine", line);
    EXPECT_EQ(field().get_icon("GameUI.TaskLine.TaskLine"), nullptr);
    EXPECT_FALSE(line->isLoadRequested());
    display.addTemplate("GameUI.TaskBomb.Second", display.nullTemplate());
    EXPECT_NE(field().get_icon("GameUI.TaskBomb.Second"), nullptr);
    // Two symbols of GameUI.TaskBomb were found and GameUI.TaskLine's was missing, yet there is
    // one request: they are kept per library tag and added after a symbol was found.
    ASSERT_EQ(field().icons().requests().size(), 1u);
    EXPECT_EQ(field().icons().requests()[0].get(), tag.get());
    EXPECT_TRUE(tag->isLoadRequested());
}

TEST_F(CellMappingsTest, EffectsAreMadeFromTemplatesAtTheirLayer) {
    const kestrel::DisplayTemplatePtr symbol = harness.context().display()->nullTemplate();
    EffectObject* plain = field().createEffect(symbol);
    EffectObject* raised = field().createEffect(symbol, SortLayer::BigEffect);
    EXPECT_TRUE(field().hasObject(*plain));
    EXPECT_EQ(plain->primaryView()->sortLayer(), SortLayer::Effect);
    EXPECT_EQ(raised->primaryView()->sortLayer(), SortLayer::BigEffect);
    // Caught by hand rather than with EXPECT_THROW, because both the error's code and its reason
    // are compared. FAIL covers the case in which nothing is raised.
    try {
        field().createEffect(nullptr);
        FAIL() << "an effect without a template was made";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.code(), "empty_effect");
        EXPECT_EQ(e.why(), "Effect on EffectObject is null");
    }
}

}  // namespace
}  // namespace match3
