// The levelled cover, tile, road, belt, cell, eraser, colour-weight and liquid tools driven by
// touch scripts through the canvas widget's input over fixture levels, against the tables of
// tests/tools/editor_tools/ (levelled.py and tiles.py describe the lines); then what the
// tables cannot show: icons outliving their tool, and strokes that find nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../context/ContextTestRig.h"
#include "adaptive/ui/FixedBlockAt.h"
#include "app/Device.h"
#include "display/scene/ControllerSceneInput.h"
#include "display/scene/Scene.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "match3/editor/canvas/CanvasWidget.h"
#include "match3/editor/canvas/objects/CanvasLiquid.h"
#include "match3/editor/canvas/tool/ToolAquariumCover.h"
#include "match3/editor/canvas/tool/ToolBankCover.h"
#include "match3/editor/canvas/tool/ToolBelt.h"
#include "match3/editor/canvas/tool/ToolCellFallaway.h"
#include "match3/editor/canvas/tool/ToolCellType.h"
#include "match3/editor/canvas/tool/ToolColorWeightClear.h"
#include "match3/editor/canvas/tool/ToolColorWeightCopier.h"
#include "match3/editor/canvas/tool/ToolColorWeightEdit.h"
#include "match3/editor/canvas/tool/ToolEraser.h"
#include "match3/editor/canvas/tool/ToolLiquid.h"
#include "match3/editor/canvas/tool/ToolMagicBoxCover.h"
#include "match3/editor/canvas/tool/ToolRoadDraw.h"
#include "match3/editor/canvas/tool/ToolTile.h"
#include "match3/level/Cell.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellType.h"
#include "match3/level/Level.h"
#include "match3/level/LiquidCell.h"
#include "match3/level/Side.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipType.h"
#include "match3/level/cover/CoverDataAquarium.h"
#include "match3/level/cover/CoverDataBank.h"
#include "match3/level/cover/CoverDataMagicBox.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/tile/TileBelt.h"
#include "match3/level/tile/TileGolden.h"
#include "match3/level/tile/TileIce.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileRoad.h"
#include "match3/level/tile/TileTemplate.h"
#include "support/TouchScript.h"
#include "utils/ByteArray.h"

using editor_testing::ContextTest;
using match3::testsupport::TouchScript;

namespace {

// The macro must expand to a string literal, because the path is joined to it at compile time.
constexpr const char* TileToolsTables = GEMVALE_TEST_DATA "/editor-tools";

// A file that cannot be opened yields an empty string, not an error, so the callers check:
// runTable asserts that the text is not empty and startCase asserts that a level was loaded.
// Binary mode keeps the fixture's bytes unchanged on every platform.
std::string TileToolsRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The casts are on pointers, so a tile of another type gives null and the next type is tried. Only
// types with state of their own need a branch: a built road with mask 5 reads "road:5:b", an
// unbuilt one "road:5:x". A tile that matches none of them is told by its id alone.
std::string TileToolsDescribeTile(const match3::TileType& tile) {
    if (const auto* road = dynamic_cast<const match3::TileRoad*>(&tile))
        return "road:" + std::to_string(road->mask()) + (road->built() ? ":b" : ":x");
    if (const auto* belt = dynamic_cast<const match3::TileBelt*>(&tile))
        return "belt:" + std::to_string(belt->from_side()) + ":" + std::to_string(belt->to_side());
    if (const auto* ice = dynamic_cast<const match3::TileIce*>(&tile))
        return "ice:" + std::to_string(ice->level());
    if (const auto* golden = dynamic_cast<const match3::TileGolden*>(&tile))
        return "golden:" + std::to_string(golden->level());
    return tile.id();
}

// The level is added only for the three data types tested here. A cover without data, or with data
// of another type, ends after its id, so a table line cannot check more than that about it.
std::string TileToolsDescribeCover(const match3::CoverTemplate& cover) {
    std::string out = "cover:" + cover.type->id();
    if (cover.data) {
        if (const auto* a = dynamic_cast<const match3::CoverDataAquarium*>(cover.data))
            out += ":" + std::to_string(a->level());
        else if (const auto* b = dynamic_cast<const match3::CoverDataBank*>(cover.data))
            out += ":" + std::to_string(b->level());
        else if (const auto* m = dynamic_cast<const match3::CoverDataMagicBox*>(cover.data))
            out += ":" + std::to_string(m->level());
    }
    return out;
}

// The level's cell in the tables' words (see tests/tools/editor_tools/tiles.py).
std::string TileToolsDescribeCell(const match3::Level& level, int32_t row, int32_t column) {
    // The words are compared as one string, so their order is part of the table format: type,
    // direction, tiles from the top down, covers from the top down, chip, colour weights, liquid.
    // A new word put in the middle would break the expectations of cells that have it.
    std::vector<std::string> words;
    const match3::Cell* cell = level.field.cells.findCell(row, column);
    if (!cell) {
        // A missing cell does not end the description: the liquid below is still looked up, so a
        // place with liquid but no cell reads like "none liquid:1:7".
        words.push_back("none");
    } else {
        words.push_back(cell->type ? std::string(cell->type->id) : "untyped");
        if (cell->direction)
            words.push_back("dir=" + std::string(cell->direction->id));
        for (const match3::TileTemplate* t = cell->tiles.top; t; t = t->next)
            words.push_back(TileToolsDescribeTile(*t->type));
        for (const match3::CoverTemplate* c = cell->covers.top; c; c = c->next)
            words.push_back(TileToolsDescribeCover(*c));
        // The colourless normal chip gets the short word "chip:o"; other chips are written with
        // their id. The test is by address, as the registry hands out one shared object for the
        // type.
        if (const match3::ChipTemplate* chip = cell->chip())
            words.push_back(
                chip->type() == &match3::ChipRegistry::Regulars().Normal(match3::Color::Colorless)
                    ? "chip:o"
                    : "chip:" + chip->type()->id());
        // Weights are joined by commas without spaces, so they stay one word: 1, 0 and 2 give
        // "w:1,0,2".
        if (const match3::CellColorWeight* w = cell->colorWeight()) {
            std::string text = "w:";
            for (size_t i = 0; i < w->weights.size(); ++i)
                text += (i ? "," : "") + std::to_string(w->weights[i]);
            words.push_back(text);
        }
    }
    // Liquid lies in a grid of its own beside the cells, hence the separate lookup by row and
    // column. The type is printed as stored, while the tool ids count from one: "paint_liquid_2"
    // is made with 1.
    if (const match3::LiquidCell* liquid = level.field.liquid.findCell(row, column))
        words.push_back("liquid:" + std::to_string(liquid->type) + ":" +
                        std::to_string(liquid->level));
    std::string out;
    for (const std::string& word : words)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

// A wave's cell: what it changes, in the words of a level's cell.
std::string TileToolsDescribeWaveCell(const match3::Cell& cell) {
    // Direction, colour weights and liquid are not described for a wave, and a colourless chip is
    // written with its full id here, not as "chip:o".
    std::string out = cell.type ? std::string(cell.type->id) : "untyped";
    for (const match3::TileTemplate* t = cell.tiles.top; t; t = t->next)
        out += " " + TileToolsDescribeTile(*t->type);
    for (const match3::CoverTemplate* c = cell.covers.top; c; c = c->next)
        out += " " + TileToolsDescribeCover(*c);
    if (cell.chip())
        out += " chip:" + cell.chip()->type()->id();
    return out;
}

// Maps the tool ids of the tables to fresh, unselected tools. An unknown id gives null, which
// runTable turns into a failure naming the case and the tool.
std::unique_ptr<match3::Tool> TileToolsMake(const std::string& id) {
    using namespace match3;
    if (id == "aquarium_finite")
        return std::make_unique<ToolAquariumCover>();
    if (id == "bank")
        return std::make_unique<ToolBankCover>();
    if (id == "magicbox")
        return std::make_unique<ToolMagicBoxCover>();
    // The registry counts ice from zero, so "ice_1" takes entry 0 and "ice_2" entry 1.
    if (id == "ice_1" || id == "ice_2")
        return std::make_unique<ToolTile>(&TileRegistry::Ice(id == "ice_1" ? 0 : 1));
    if (id == "tile_erazer")
        return std::make_unique<ToolTile>(nullptr);
    if (id == "road" || id == "road_broken")
        return std::make_unique<ToolRoadDraw>(id == "road");
    if (id == "belt")
        return std::make_unique<ToolBelt>();
    if (id == "cell_type_normal")
        return std::make_unique<ToolCellType>(&CellType::Normal, false);
    if (id == "cell_type_fall_through")
        return std::make_unique<ToolCellType>(&CellType::Fallthrough, true);
    if (id == "cell_erazer")
        return std::make_unique<ToolCellType>(nullptr, false);
    if (id == "cell_type_fall_away")
        return std::make_unique<ToolCellFallaway>();
    if (id == "soft_erazer" || id == "hard_erazer")
        return std::make_unique<ToolEraser>(id == "soft_erazer" ? ToolEraser::Soft
                                                                : ToolEraser::Hard);
    if (id == "colors_edit")
        return std::make_unique<ToolColorWeightEdit>();
    if (id == "colors_clear")
        return std::make_unique<ToolColorWeightClear>();
    if (id == "colors_copy" || id == "colors_paste")
        return std::make_unique<ToolColorWeightCopier>(
            id == "colors_copy" ? ToolColorWeightCopier::Copy : ToolColorWeightCopier::Paste);
    // rfind with position 0 matches only at the start, which makes it a prefix test. The prefix is
    // 13 characters long, so "paint_liquid_6" leaves "6" and the tool is made with 5. An id with
    // no number after the prefix makes stoi throw.
    if (id.rfind("paint_liquid_", 0) == 0)
        return std::make_unique<ToolLiquid>(std::stoi(id.substr(13)) - 1);
    return nullptr;
}

// A widget on a 400 x 300 scene under a block covering it: a loaded level scrolls to the
// middle of a 9 by 9 board, so canvas point (x + 25, y + 75) lies under stage point (x, y).
class CanvasTileToolsTest : public ContextTest {
protected:
    CanvasTileToolsTest() {
        scene->appendChild(widget.get());
        widget->assignBlock(kestrel::testsupport::FixedBlockAt(scene.get(), 0, 0, 400, 300, 1));
        kestrel::DisplayObjectUpdateList::Update(scene.get(), 0.016);
        input.resize(400, 300, 400, 300);
    }
    // The widget is given plain pointers to tools that this fixture owns, so the tool is
    // deselected before the tools are destroyed. The colour template is static and would otherwise
    // carry over into the next test. The widget goes last, while the context in the base class is
    // still alive.
    ~CanvasTileToolsTest() override {
        widget->selectTool(nullptr);
        icons.clear();
        tools.clear();
        match3::ToolColorWeightCopier::SetTemplate(nullptr);
        scene->dispose();
        widget.reset();
    }

    int savedStates() { return context->document().history().savedStates(); }

    // A fresh level from the fixture; no tools, no colour template.
    void startCase(const std::string& fixture) {
        // Same order as in the destructor: deselect, then drop the icons, then the tools. From
        // here until the next selectTool call, current still holds the address of a destroyed tool
        // and must not be read.
        widget->selectTool(nullptr);
        icons.clear();
        tools.clear();
        match3::ToolColorWeightCopier::SetTemplate(nullptr);
        context->loadLevelFromBinary(kestrel::ByteArray::fromString(
            TileToolsRead(std::string(TileToolsTables) + "/levels/" + fixture)));
        ASSERT_NE(context->currentLevel(), nullptr)
            << fixture << ": " << (view.prompts.empty() ? "" : view.prompts.back().message);
        // Taken after the load, so that whatever the load itself saved does not count as a step of
        // the case.
        states = savedStates();
        // Event times start again from zero in each case, while the host's clock runs on; flush
        // only ever advances it by differences.
        time = 0;
    }

    // Selects the tool (made on first use, with two live icons where it has them).
    match3::Tool* selectTool(const std::string& id) {
        // A tool is kept under its id until the next case, so switching away and back returns the
        // same object with the value it had, as a table can check with "value".
        auto found = tools.find(id);
        if (found == tools.end()) {
            std::unique_ptr<match3::Tool> made = TileToolsMake(id);
            if (!made)
                return nullptr;
            // Two icons of one tool show that a change reaches each of them, not just the newest.
            // Tools that are neither levelled covers nor liquids match no cast and add nothing.
            for (int i = 0; i < 2; ++i) {
                if (auto* levelled = dynamic_cast<match3::ToolLevelledCover*>(made.get()))
                    icons.push_back(levelled->createIcon(widget->resources));
                if (auto* liquid = dynamic_cast<match3::ToolLiquid*>(made.get()))
                    icons.push_back(liquid->getIcon(widget->resources));
            }
            found = tools.emplace(id, std::move(made)).first;
        }
        current = found->second.get();
        widget->selectTool(current);
        return current;
    }

    // The script lines gathered so far, each event at its time on the host's clock.
    void flush() {
        if (pending.empty())
            return;
        // The gathered lines are parsed as one script and cleared before they are played, so the
        // next flush starts from an empty batch.
        TouchScript script = TouchScript::Parse(pending, "table", 400, 300);
        pending.clear();
        for (const TouchScript::Event& event : script.events()) {
            // Times in a case count from its start, across flushes too. Events at 0, 40 and 100
            // advance the clock by 0, 40 and 60, and an event at 130 in the next batch advances it
            // by 30.
            host.advance(event.time - time);
            time = event.time;
            script.dispatchDue(event.time, input, {}, scene.get());
        }
    }

    // The value of the selected tool, whichever of the two kinds it is. For tools without a value
    // it returns -999, so a "value" line after such a tool fails instead of passing by chance.
    int64_t currentValue() const {
        if (const auto* levelled = dynamic_cast<const match3::ToolLevelledCover*>(current))
            return levelled->level;
        if (const auto* liquid = dynamic_cast<const match3::ToolLiquid*>(current))
            return liquid->level();
        return -999;
    }

    // Runs every case of a table, checking each expectation where it stands.
    void runTable(const std::string& section) {
        // A line is a head word and its arguments. "case" and "tool" set things up, "t" lines hold
        // touch script, and the rest are expectations on the state reached at that point of the
        // table.
        const std::string text =
            TileToolsRead(std::string(TileToolsTables) + "/" + section + ".txt");
        ASSERT_FALSE(text.empty()) << section;
        std::istringstream lines(text);
        std::string line;
        std::string name;
        int cases = 0;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string head;
            words >> head;
            // Touch lines are only gathered, without their "t ", and wait for the next line of
            // another kind. Consecutive ones therefore form a single script.
            if (head == "t") {
                pending += line.substr(2) + "\n";
                continue;
            }
            // Plays the waiting touches before the line is looked at, so an expectation sees the
            // result of the touches above it, and a new case or tool does not receive those meant
            // for the one before.
            flush();
            std::string rest;
            // For a line that is only a head word, such as "wave", nothing is read and the rest
            // stays empty.
            std::getline(words >> std::ws, rest);
            if (head == "case") {
                std::string tool;
                std::string fixture;
                words.clear();
                std::istringstream parts(rest);
                parts >> name >> tool >> fixture;
                // Everything from the previous case is dropped before the tool is made, so the
                // order of these two calls matters: startCase would destroy a tool selected
                // earlier.
                startCase(fixture);
                ASSERT_NE(selectTool(tool), nullptr) << name << ": no tool " << tool;
                ++cases;
            } else if (head == "tool") {
                ASSERT_NE(selectTool(rest), nullptr) << name << ": no tool " << rest;
            } else if (head == "cell") {
                std::istringstream parts(rest);
                int32_t row = 0;
                int32_t column = 0;
                parts >> row >> column;
                std::string expected;
                // The expectation is the whole remainder of the line, spaces included, after the
                // row and the column. It has to match the description exactly.
                std::getline(parts >> std::ws, expected);
                EXPECT_EQ(TileToolsDescribeCell(*context->currentLevel(), row, column), expected)
                    << name << " at " << row << "," << column;
            } else if (head == "wave") {
                // The new wave is taken from the back of the list. Once it is selected, the
                // strokes that follow are checked with "wavecell", and the count of saved states
                // starts anew so that creating the wave is not a step.
                context->createWave();
                widget->selectWave(context->currentLevel()->getWaves().back());
                ASSERT_NE(widget->getSelectedWave(), nullptr) << name;
                states = savedStates();
            } else if (head == "wavecell") {
                std::istringstream parts(rest);
                int32_t row = 0;
                int32_t column = 0;
                parts >> row >> column;
                std::string expected;
                std::getline(parts >> std::ws, expected);
                // Looks in the wave the field currently edits, not in the level. A cell the wave
                // does not change is absent there and reads "none".
                const match3::Cell* cell = widget->field().findCurrentWaveCell(row, column);
                EXPECT_EQ(cell ? TileToolsDescribeWaveCell(*cell) : "none", expected)
                    << name << " at " << row << "," << column << " in the wave";
            } else if (head == "steps") {
                // Counted from the start of the case or from its last "wave" line, not from the
                // previous "steps" line. Two strokes that save once each are "steps 1" after the
                // first and "steps 2" after the second.
                EXPECT_EQ(savedStates() - states, std::stoi(rest)) << name;
            } else if (head == "value") {
                EXPECT_EQ(currentValue(), std::stoll(rest)) << name;
                // A liquid tool's level is also known to the field as the active level of that
                // liquid type; the two must agree whenever the value is checked.
                if (const auto* liquid = dynamic_cast<const match3::ToolLiquid*>(current)) {
                    EXPECT_EQ(widget->field().getActiveLiquidLevel(liquid->type()), liquid->level())
                        << name;
                }
            } else if (head == "icons") {
                // Checks the icons of all tools made in the case so far, not just the selected
                // one's. A case that uses two tools with icons can have an "icons" line only while
                // they show the same text.
                ASSERT_FALSE(icons.empty()) << name;
                for (const auto& icon : icons) {
                    if (auto* l = dynamic_cast<match3::LevelledCoverIcon*>(icon.get())) {
                        EXPECT_EQ(l->text(), rest) << name;
                    }
                    if (auto* q = dynamic_cast<match3::ToolLiquidIcon*>(icon.get())) {
                        EXPECT_EQ(q->text(), rest) << name;
                    }
                }
            } else {
                // A blank line has an empty head word and lands here too, so tables cannot hold
                // blank lines or remarks.
                ADD_FAILURE() << section << ": unknown line " << line;
            }
            // No stroke, selection or load may leave the automatic commit locked. Checking after
            // each line other than a touch line names the case that leaked the lock.
            EXPECT_EQ(context->autocommitLocks(), 0) << name;
        }
        // Catches a table that has text but no case, which would otherwise pass without testing a
        // tool.
        EXPECT_GT(cases, 0) << section;
    }

    kestrel::SceneRef scene = kestrel::DisplayObject::Make<kestrel::Scene>(nullptr, 400.0, 300.0);
    // Built on a plain pointer to the scene, so it is declared after the scene and thereby
    // destroyed before it.
    kestrel::ControllerSceneInput input{scene.get()};
    kestrel::DisplayRef<match3::CanvasWidget> widget =
        kestrel::DisplayObject::Make<match3::CanvasWidget>(*context, nullptr);
    // Owns the tools; the widget and current only point at them.
    std::map<std::string, std::unique_ptr<match3::Tool>> tools;
    std::vector<kestrel::DisplayObjectRef> icons;
    // Points into tools, and is valid from selectTool until that map is cleared.
    match3::Tool* current = nullptr;
    std::string pending;
    // Script time of the last event played in this case, from which flush works out the next
    // advance.
    int64_t time = 0;
    // The count of saved states that "steps" lines are measured against.
    int states = 0;
};

TEST_F(CanvasTileToolsTest, LevelledCoverTable) {
    runTable("levelled");
}

TEST_F(CanvasTileToolsTest, TileRoadBeltCellWeightAndLiquidTable) {
    runTable("tiles");
}

// The scripts may keep an icon longer than the widget keeps its tools.
TEST_F(CanvasTileToolsTest, IconsKeepTheirLastTextOnceTheirToolIsGone) {
    // One tool of each kind that has icons: a levelled cover and a liquid.
    for (const std::string id : {"bank", "paint_liquid_2"}) {
        startCase("tiles-board.match3");
        selectTool(id);
        auto* levelled = dynamic_cast<match3::ToolLevelledCover*>(current);
        auto* liquid = dynamic_cast<match3::ToolLiquid*>(current);
        // Gives an icon's text, with " linked" added while the icon still has a tool, so one
        // comparison covers both facts.
        auto text = [](const kestrel::DisplayObjectRef& icon) {
            if (auto* l = dynamic_cast<match3::LevelledCoverIcon*>(icon.get()))
                return l->text() + (l->tool() ? " linked" : "");
            auto* q = dynamic_cast<match3::ToolLiquidIcon*>(icon.get());
            return q->text() + (q->tool() ? " linked" : "");
        };
        // A disposed icon leaves the tool's list; the others still follow the level.
        icons[0]->dispose();
        // A single key press and release, played through the same input as the tables. The
        // surviving icon is expected to read 7 after it.
        pending = "0 key down 55\n1 key up 55\n";
        flush();
        // Two icons were made and one was disposed, so one is left in the tool's own list.
        EXPECT_EQ(levelled ? levelled->icons.size() : liquid->icons().size(), 1u) << id;
        EXPECT_EQ(text(icons[0]).find("linked"), std::string::npos) << id;
        EXPECT_EQ(text(icons[1]), "7 linked") << id;
        // The widget must let go of the tool before it is destroyed. After the clear, levelled and
        // liquid point at nothing usable, so only the icons are read below.
        widget->selectTool(nullptr);
        tools.clear();
        // The destroyed tool has unlinked the icon, and the text it last showed stays.
        EXPECT_EQ(text(icons[1]), "7") << id;
        // Disposing an icon whose tool is already gone must work too, since there is no list left
        // to take it out of.
        icons[1]->dispose();
        icons.clear();
    }
}

TEST_F(CanvasTileToolsTest, ABeltDirectionIsOnlyForStraightSides) {
    // One valid side as a control, so that the errors below are not simply what each call gives.
    EXPECT_EQ(match3::ToolBelt::DirectionOf(&match3::Side::Top), 3);
    // The cast gives both entries the same type; without it the type of the braced list could not
    // be deduced. A corner side and no side at all are refused with the same message.
    for (const match3::Side* side : {&match3::Side::RightBottom, (const match3::Side*)nullptr}) {
        try {
            match3::ToolBelt::DirectionOf(side);
            ADD_FAILURE() << "no error";
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(e.message(), "invalid side for belt");
        }
    }
}

// Points far off the field and every tool before its first selection: nothing changes and
// nothing breaks.
TEST_F(CanvasTileToolsTest, StrokesThatFindNothingLeaveTheLevelAlone) {
    const std::vector<std::string> ids = {"aquarium_finite",  "bank",
                                          "magicbox",         "ice_1",
                                          "tile_erazer",      "road",
                                          "road_broken",      "belt",
                                          "cell_type_normal", "cell_type_fall_through",
                                          "cell_erazer",      "cell_type_fall_away",
                                          "soft_erazer",      "hard_erazer",
                                          "colors_edit",      "colors_clear",
                                          "colors_copy",      "colors_paste",
                                          "paint_liquid_1",   "paint_liquid_6"};
    // Chosen around the limits of integers: 1e300 does not fit 64 bits, while -3e9 and 1e12 fit
    // those but not 32. In {1e15, 25} only one coordinate is far off.
    const std::vector<std::pair<double, double>> points = {
        {1e300, -1e300}, {-1e12, 3e12}, {1e15, 25}, {-3e9, -3e9}};
    startCase("tiles-board.match3");
    // The whole exported level is compared, so a change anywhere in it is noticed, not just near
    // the points.
    const std::string before = context->exportLevel().toString();
    for (const std::string& id : ids) {
        // A second object of the tool that the widget never gets to know. It is stroked at an
        // ordinary point, to show that a tool does nothing before it is selected.
        std::unique_ptr<match3::Tool> unselected = TileToolsMake(id);
        // The handlers are called directly here, past the widget's input, so the test sets the
        // touching flag itself.
        unselected->touching = true;
        unselected->onTouchBegin(75, 125);
        unselected->onTouchMove(75, 125);
        unselected->onTouchEnd(75, 125, false);
        match3::Tool* tool = selectTool(id);
        for (const auto& [x, y] : points) {
            tool->touching = true;
            tool->onTouchBegin(x, y);
            tool->onTouchMove(x, y);
            // Swapping the coordinates makes the move a long jump and puts the far value on the
            // other axis: {1e15, 25} becomes (25, 1e15).
            tool->onTouchMove(y, x);
            tool->onTouchEnd(x, y, false);
            tool->touching = false;
        }
        // The reference is not renewed between tools, so after a change the tools that follow fail
        // as well. The first id reported is the one to look at.
        EXPECT_EQ(context->exportLevel().toString(), before) << id;
    }
}

TEST_F(CanvasTileToolsTest, ALiquidViewFromAnotherWidgetIsItsNewWidgetsAndPooledOnce) {
    startCase("tiles-board.match3");
    // The fixture has liquid in this cell; without its view the rest of the test would prove
    // nothing.
    ASSERT_NE(widget->field().findLiquid(6, 2), nullptr);
    // The views go back to the pool, and another widget's field takes them.
    widget->field().reload(nullptr, false);
    auto second = kestrel::DisplayObject::Make<match3::CanvasWidget>(*context, nullptr);
    second->field().reload(context->currentLevel(), false);
    const match3::CanvasLiquid* view = second->field().findLiquid(6, 2);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->levelText.get());
    // A view from the pool may have been set up by the first widget. Its text must now use the
    // second widget's style, not keep the one it was made with.
    EXPECT_EQ(view->levelText->style(), second->resources.liquidLevelStyle);
    EXPECT_EQ(view->levelText->getText(), "7");
    // Disposing the widget reaches the view twice (the display tree, the field's release);
    // it goes back to the pool once.
    const size_t pooled = match3::CanvasLiquid::CachedCount();
    // Disposal and the end of the last reference are separate steps, and both have run when the
    // count is compared. One view is expected back, so a second return of it would show as two.
    second->dispose();
    second.reset();
    EXPECT_EQ(match3::CanvasLiquid::CachedCount(), pooled + 1);
}

}  // namespace
