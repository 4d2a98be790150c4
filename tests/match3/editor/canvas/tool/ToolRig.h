#pragma once
// The painting tools' test rig: a canvas widget on a 400 x 300 scene over a fixture level of
// tests/data/editor-tools/levels/ (written by tests/tools/editor_tools_fixture.py), scrolled so
// that canvas point (x, y) lies under stage point (x + 100, y + 100); touch scripts in canvas
// cells; a fake monotonic clock; the working set's cells described one line a stroke, as the
// golden files of tests/tools/editor_tools_golden.py spell them; and those golden files read by
// key ("case stroke").
//
// A cell reads "r,c: " and its parts joined by " + ": the chip ("[fishy ]id[ colour]", "frog
// colour level", "egg level", "snail colour", or the id, then " {type tag}" for container
// data), the subchip, the covers in layer order ("id level" for levelled kinds, "drill colour
// side count/priority"), the tiles ("tile id") and the mutator ("mut id"); a cell with none of
// them is "-". Cells are listed by row, then column, joined by "; ".

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../../context/ContextTestRig.h"
#include "adaptive/ui/FixedBlockAt.h"
#include "display/scene/ControllerSceneInput.h"
#include "display/scene/Scene.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "match3/editor/canvas/CanvasWidget.h"
#include "match3/editor/canvas/tool/Tool.h"
#include "match3/editor/canvas/tool/ToolChipEgg.h"
#include "match3/editor/canvas/tool/ToolChipSnail.h"
#include "match3/editor/canvas/tool/ToolDrillCount.h"
#include "match3/editor/canvas/tool/ToolIconDrill.h"
#include "match3/level/Cell.h"
#include "match3/level/CellMutator.h"
#include "match3/level/CellSet.h"
#include "match3/level/Color.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipFrog.h"
#include "match3/level/chip/ChipMundane.h"
#include "match3/level/chip/ChipSnail.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTemplateSet.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeBush.h"
#include "match3/level/cover/CoverTypeDrill.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/subchip/SubchipType.h"
#include "match3/level/tile/TileTemplate.h"
#include "match3/level/tile/TileTemplateSet.h"
#include "match3/level/tile/TileType.h"
#include "platform/Platform.h"
#include "support/TouchScript.h"
#include "utils/ByteArray.h"

namespace tool_testing {

constexpr int32_t Shift = 16, Ctrl = 17, Alt = 18;

// Canvas point (x, y) lies under stage point (x + Offset, y + Offset).
constexpr double Offset = 100;

class ManualClock : public kestrel::platform::IClock {
public:
    ManualClock() { previous_ = kestrel::platform::Platform::install({this}); }
    ~ManualClock() override { kestrel::platform::Platform::install(previous_); }
    int64_t nowMs() override { return now; }
    int64_t now = 100000;

private:
    kestrel::platform::Services previous_;
};

// The tools' class-wide state as a program starts.
inline void ResetToolState() {
    match3::ToolChipEgg::ResetForTesting();
    match3::ToolChipSnail::ResetForTesting();
    match3::ToolDrillCount::ResetForTesting();
    match3::ToolIconDrill::ResetForTesting();
}

inline std::string Point(int32_t row, int32_t column) {
    std::ostringstream out;
    out << column * 50 + 25 + Offset << " " << row * 50 + 25 + Offset;
    return out.str();
}

// One touch: down on the first cell's centre, a move to each further cell, up on the last;
// the keys are held around it.
inline std::string Stroke(const std::vector<std::pair<int32_t, int32_t>>& cells,
                          const std::vector<int32_t>& keys = {}) {
    std::string script;
    int time = 0;
    for (int32_t key : keys)
        script += std::to_string(time++) + " key down " + std::to_string(key) + "\n";
    for (size_t i = 0; i < cells.size(); ++i)
        script += std::to_string(time++) + (i == 0 ? " down " : " move ") +
                  Point(cells[i].first, cells[i].second) + "\n";
    script +=
        std::to_string(time++) + " up " + Point(cells.back().first, cells.back().second) + "\n";
    for (int32_t key : keys)
        script += std::to_string(time++) + " key up " + std::to_string(key) + "\n";
    return script;
}

inline std::string Click(int32_t row, int32_t column, const std::vector<int32_t>& keys = {}) {
    return Stroke({{row, column}}, keys);
}

// A touch down and up at canvas point (x, y), the keys held around it.
inline std::string ClickAt(double x, double y, const std::vector<int32_t>& keys = {}) {
    std::ostringstream at;
    at << x + Offset << " " << y + Offset;
    std::string script;
    int time = 0;
    for (int32_t key : keys)
        script += std::to_string(time++) + " key down " + std::to_string(key) + "\n";
    script += std::to_string(time++) + " down " + at.str() + "\n";
    script += std::to_string(time++) + " up " + at.str() + "\n";
    for (int32_t key : keys)
        script += std::to_string(time++) + " key up " + std::to_string(key) + "\n";
    return script;
}

// A key pressed and released.
inline std::string Key(int32_t code) {
    return "0 key down " + std::to_string(code) + "\n1 key up " + std::to_string(code) + "\n";
}

inline std::string Hover(int32_t row, int32_t column) {
    return "0 hover " + Point(row, column) + "\n";
}

inline std::string DescribeChip(const match3::ChipTemplate& chip) {
    const match3::ChipType* type = chip.type();
    std::string out;
    if (const auto* frog = dynamic_cast<const match3::ChipFrog*>(type)) {
        out = "frog " + std::string(frog->color().getName()) + " " + std::to_string(frog->level());
    } else if (const auto* egg = dynamic_cast<const match3::ChipTypeEgg*>(type)) {
        out = "egg " + std::to_string(egg->level());
    } else if (const auto* snail = dynamic_cast<const match3::ChipSnail*>(type)) {
        out = "snail " + std::string(snail->color().getName());
    } else if (const auto* mundane = dynamic_cast<const match3::ChipMundane*>(type)) {
        out = (mundane->fishy() ? "fishy " : "") + type->id();
        if (const match3::ChipColored* colored = mundane->asColored())
            out += " " + std::string(colored->color().getName());
    } else {
        out = type->id();
    }
    if (const auto* data = dynamic_cast<const match3::ChipDataContainer*>(chip.data()))
        out += " {" + std::to_string(data->type) + " " + data->tag.value_or("none") + "}";
    return out;
}

inline std::string DescribeCover(const match3::CoverTemplate& cover) {
    const match3::CoverType* type = cover.type;
    if (const auto* drill = dynamic_cast<const match3::CoverTypeDrill*>(type)) {
        const auto* data = dynamic_cast<const match3::CoverDataDrill*>(cover.data);
        return "drill " + std::string(drill->color().getName()) + " " +
               std::string(drill->side().id) + " " +
               (data ? std::to_string(data->count) + "/" + std::to_string(data->priority)
                     : std::string("nodata"));
    }
    if (const auto* blocker = dynamic_cast<const match3::CoverTypeBlocker*>(type))
        return type->id() + " " + std::to_string(blocker->level());
    if (const auto* bush = dynamic_cast<const match3::CoverTypeBush*>(type))
        return type->id() + " " + std::to_string(bush->level());
    return type->id();
}

inline std::string DescribeCell(const match3::Cell& cell) {
    std::vector<std::string> parts;
    if (cell.chip())
        parts.push_back(DescribeChip(*cell.chip()));
    if (cell.subchip())
        parts.push_back(cell.subchip()->type()->id());
    for (const match3::CoverTemplate* c = cell.covers.top; c; c = c->next)
        parts.push_back(DescribeCover(*c));
    for (const match3::TileTemplate* t = cell.tiles.top; t; t = t->next)
        parts.push_back("tile " + t->type->id());
    if (cell.mutator)
        parts.push_back("mut " + std::string(cell.mutator->id));
    std::string out;
    for (const auto& p : parts)
        out += (out.empty() ? "" : " + ") + p;
    return out.empty() ? "-" : out;
}

inline std::string DescribeCells(match3::CellSet& cells) {
    std::map<std::pair<int32_t, int32_t>, std::string> sorted;
    cells.visit([&](int32_t row, int32_t column, match3::Cell& cell) {
        sorted[{row, column}] = DescribeCell(cell);
    });
    std::string out;
    for (const auto& [position, text] : sorted)
        out += (out.empty() ? "" : "; ") + std::to_string(position.first) + "," +
               std::to_string(position.second) + ": " + text;
    return out;
}

// "key: value" lines of a golden file of tests/data/editor-tools/.
inline std::map<std::string, std::string> ReadGolden(const std::string& section) {
    std::map<std::string, std::string> lines;
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/editor-tools/" + section + ".txt");
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(" = ");
        if (colon != std::string::npos)
            lines[line.substr(0, colon)] = line.substr(colon + 3);
    }
    return lines;
}

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/editor-tools/levels/" + name,
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One row of a tool table: a fixture, the tools, and strokes each made with one of them
// (selected when it is not the current tool already); an empty script only selects.
struct ToolStroke {
    std::string name;
    size_t tool;
    std::string script;
};

struct ToolCase {
    std::string name;
    std::string fixture;
    int32_t wave;
    std::function<std::vector<std::unique_ptr<match3::Tool>>()> tools;
    std::vector<ToolStroke> strokes;
};

using ToolList = std::vector<std::unique_ptr<match3::Tool>>;

// A table's tools made by one factory.
template <class Make>
std::function<ToolList()> One(Make make) {
    return [make]() {
        ToolList tools;
        tools.push_back(make());
        return tools;
    };
}

class ToolTest : public editor_testing::ContextTest {
protected:
    ToolTest() {
        resetClassState();
        scene->appendChild(widget.get());
        widget->assignBlock(kestrel::testsupport::FixedBlockAt(scene.get(), 0, 0, 400, 300, 1));
        kestrel::DisplayObjectUpdateList::Update(scene.get(), 0.016);
        input.resize(400, 300, 400, 300);
        context->loadEmptyLevel(true);
    }
    ~ToolTest() override {
        widget->selectTool(nullptr);
        scene->dispose();
        widget.reset();
    }

    // The fixture as the working level, wave `wave` selected (-1: none).
    void load(const std::string& fixture, int32_t wave = -1) {
        widget->selectTool(nullptr);
        const std::string text = ReadFixture(fixture);
        ASSERT_FALSE(text.empty()) << fixture;
        kestrel::ByteArray bytes(std::vector<uint8_t>(text.begin(), text.end()));
        context->loadLevelFromBinary(bytes);
        ASSERT_NE(context->currentLevel(), nullptr) << fixture;
        field().setScrollCenterXY(200 - Offset, 150 - Offset);
        if (wave >= 0) {
            const auto& waves = level().getWaves();
            ASSERT_LT(static_cast<size_t>(wave), waves.size()) << fixture;
            widget->selectWave(waves[static_cast<size_t>(wave)]);
        }
    }
    void run(const std::string& text) {
        match3::testsupport::TouchScript script =
            match3::testsupport::TouchScript::Parse(text, "script", 400, 300);
        script.dispatchDue(match3::testsupport::TouchScript::MaxTime, input, {}, scene.get());
    }
    // The working set's cells.
    std::string cells() {
        match3::CellSet* set = field().getActiveCellSet();
        return set ? DescribeCells(*set) : std::string();
    }
    int savedStates() { return context->document().history().savedStates(); }

    // Runs each case of the table and compares "cells | steps N" after every stroke with the
    // section's golden line "case stroke"; the class-wide tool state starts anew with each case.
    // A case's strokes run as one script, a frame after each, so that the pointer stays one
    // input throughout as a mouse's does.
    void runTable(const std::vector<ToolCase>& table, const std::string& section) {
        const std::map<std::string, std::string> golden = ReadGolden(section);
        ASSERT_FALSE(golden.empty()) << section;
        for (const ToolCase& row : table) {
            resetClassState();
            load(row.fixture, row.wave);
            std::vector<std::unique_ptr<match3::Tool>> tools = row.tools();
            std::string script;
            int64_t base = 0;
            for (size_t i = 0; i < row.strokes.size(); ++i) {
                std::istringstream lines(row.strokes[i].script);
                std::string line;
                int64_t last = base;
                while (std::getline(lines, line)) {
                    std::istringstream words(line);
                    int64_t time = 0;
                    words >> time;
                    std::string rest;
                    std::getline(words, rest);
                    last = base + time;
                    script += std::to_string(last) + rest + "\n";
                }
                script += std::to_string(last) + " frame s" + std::to_string(i) + "\n";
                base = last + 1;
            }
            size_t next = 0;
            int before = 0;
            const auto start = [&]() {
                if (next >= row.strokes.size())
                    return;
                match3::Tool* tool = tools.at(row.strokes[next].tool).get();
                if (widget->getSelectedTool() != tool)
                    widget->selectTool(tool);
                before = savedStates();
            };
            start();
            match3::testsupport::TouchScript parsed =
                match3::testsupport::TouchScript::Parse(script, row.name, 400, 300);
            parsed.dispatchDue(
                match3::testsupport::TouchScript::MaxTime, input,
                [&](const std::string&) {
                    const std::string key = row.name + " " + row.strokes[next].name;
                    const std::string got =
                        cells() + " | steps " + std::to_string(savedStates() - before);
                    auto found = golden.find(key);
                    if (found == golden.end())
                        ADD_FAILURE() << "no golden line " << key << "; got: " << got;
                    else
                        EXPECT_EQ(got, found->second) << key;
                    ++next;
                    start();
                },
                scene.get());
            EXPECT_EQ(next, row.strokes.size()) << row.name;
            widget->selectTool(nullptr);
        }
    }
    static void resetClassState() { ResetToolState(); }
    match3::CanvasField& field() { return widget->field(); }

    ManualClock clock;
    kestrel::SceneRef scene = kestrel::DisplayObject::Make<kestrel::Scene>(nullptr, 400.0, 300.0);
    kestrel::ControllerSceneInput input{scene.get()};
    kestrel::DisplayRef<match3::CanvasWidget> widget =
        kestrel::DisplayObject::Make<match3::CanvasWidget>(*context, nullptr);
};

}  // namespace tool_testing
