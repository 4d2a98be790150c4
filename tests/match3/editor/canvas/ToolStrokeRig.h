#pragma once
// The painting tools on a canvas widget under touch scripts, checked against golden tables
// written by tests/tools/editor_tools_golden.py. A 600 x 600 scene at zoom 1 over a fixture
// level (tests/data/editor-tools/levels/, written by tests/tools/editor_tools_fixture.py)
// puts canvas point (x, y) under stage point (x + 75, y + 75).
//
// A table is one case after another:
//
//   case NAME FIXTURE TOOL   the fixture level loaded, the tool made and selected
//   tool TOOL                another tool made and selected on the same level
//   stroke LINE;LINE...      a touch script (';' between its lines) run to its end
//   undo N                   the undo steps the stroke made
//   cell R,C CHIP | COVERS   every cell of the level after the stroke, by row then column
//
// A chip and each cover are written as their stored keys, "key=value" apart by spaces, an
// object as "key{...}"; covers in layer order apart by "; ", "-" for none.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../context/ContextTestRig.h"
#include "adaptive/ui/FixedBlockAt.h"
#include "app/Device.h"
#include "display/scene/ControllerSceneInput.h"
#include "display/scene/Scene.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "match3/editor/canvas/CanvasWidget.h"
#include "match3/editor/canvas/tool/Tool.h"
#include "match3/level/Cell.h"
#include "match3/level/Level.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTemplateSet.h"
#include "serialize/IStore.h"
#include "support/TouchScript.h"
#include "utils/ByteArray.h"

namespace tool_testing {

// Stored keys as one line of "key=value" words.
class FlatStore final : public kestrel::IStore {
public:
    std::string text;

    void storeBoolean(std::string_view tag, bool value) override {
        word(tag, value ? "true" : "false");
    }
    void storeInt(std::string_view tag, int32_t value) override {
        word(tag, std::to_string(value));
    }
    void storeNumber(std::string_view tag, double value) override {
        std::ostringstream out;
        out << value;
        word(tag, out.str());
    }
    void storeText(std::string_view tag, std::optional<std::string_view> value) override {
        word(tag, value ? std::string(*value) : "null");
    }
    void storeStringID(std::string_view tag, std::optional<std::string_view> value) override {
        storeText(tag, value);
    }
    void storeObjectBegin(std::string_view tag) override { open(tag, '{'); }
    void storeObjectEnd() override { text += '}'; }
    void storeListBegin(std::string_view tag) override { open(tag, '['); }
    void storeListElementBegin() override { open("", '{'); }
    void storeListElementEnd() override { text += '}'; }
    void storeListEnd() override { text += ']'; }
    void storeData(std::string_view tag, const kestrel::ByteArray&) override { word(tag, "data"); }

private:
    void space() {
        if (!text.empty() && text.back() != '{' && text.back() != '[')
            text += ' ';
    }
    void word(std::string_view tag, const std::string& value) {
        space();
        text += std::string(tag) + "=" + value;
    }
    void open(std::string_view tag, char bracket) {
        space();
        text += std::string(tag) + bracket;
    }
};

inline std::string DescribeCell(int32_t row, int32_t column, const match3::Cell& cell) {
    std::string line = "cell " + std::to_string(row) + "," + std::to_string(column) + " ";
    if (const match3::ChipTemplate* chip = cell.chip()) {
        FlatStore store;
        chip->store(store);
        line += store.text;
    } else {
        line += "-";
    }
    line += " |";
    if (!cell.covers.hasAny())
        line += " -";
    for (const match3::CoverTemplate* cover = cell.covers.top; cover; cover = cover->next) {
        FlatStore store;
        cover->store(store);
        line += (cover == cell.covers.top ? " " : "; ") + store.text;
    }
    return line;
}

using ToolMaker = std::function<std::unique_ptr<match3::Tool>(const std::string& name)>;

class ToolStrokeTest;

// One stroke on a crafted level: the level crafted (null keeps the fixture as it is), the
// points handed to the tool directly with the keys held, and whether the level stays as it was.
struct CraftedCase {
    const char* name;
    const char* tool;
    void (*craft)(ToolStrokeTest&);
    std::vector<std::pair<double, double>> points;
    std::vector<int32_t> keys;
    bool unchanged;
};

class ToolStrokeTest : public editor_testing::ContextTest {
protected:
    static constexpr double Size = 600;
    static constexpr double Offset = 75;

    ToolStrokeTest() {
        scene->appendChild(widget.get());
        widget->assignBlock(kestrel::testsupport::FixedBlockAt(scene.get(), 0, 0, Size, Size, 1));
        kestrel::DisplayObjectUpdateList::Update(scene.get(), 0.016);
        input.resize(Size, Size, Size, Size);
    }
    ~ToolStrokeTest() override {
        widget->selectTool(nullptr);
        tool_.reset();
        scene->dispose();
        widget.reset();
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static std::string GoldenPath(const std::string& name) {
        return std::string(GEMVALE_TEST_DATA) + "/editor-tools/" + name;
    }

    void load(const std::string& fixture) {
        const std::string bytes = ReadFile(GoldenPath("levels/" + fixture));
        ASSERT_FALSE(bytes.empty()) << "no fixture " << fixture;
        context->loadLevelFromBinary(kestrel::ByteArray::fromString(bytes));
        widget->field().setZoom(1);
    }
    void use(std::unique_ptr<match3::Tool> tool) {
        widget->selectTool(tool.get());
        tool_ = std::move(tool);
    }
    // A script in canvas points is shifted onto the stage by the rig's offset by the caller.
    void run(const std::string& text) {
        match3::testsupport::TouchScript script =
            match3::testsupport::TouchScript::Parse(text, "stroke", Size, Size);
        script.dispatchDue(match3::testsupport::TouchScript::MaxTime, input, {}, scene.get());
    }
    int savedStates() { return context->document().history().savedStates(); }
    match3::Tool& tool() { return *tool_; }
    // A touch handed to the selected tool directly, as the canvas input does, at canvas
    // points the stage cannot reach: the press and a move there, the moves, the release
    // (interrupted: as a cancel or a tool switch ends it).
    void touchDirect(const std::vector<std::pair<double, double>>& points,
                     bool interrupted = false) {
        match3::Tool& t = tool();
        t.touching = true;
        t.onTouchBegin(points.front().first, points.front().second);
        for (const auto& [x, y] : points)
            t.onTouchMove(x, y);
        t.onTouchEnd(points.back().first, points.back().second, interrupted);
        t.touching = false;
    }
    // A cover put straight into the level's cell (made when missing), for crafted levels.
    void craft(int32_t row, int32_t column, const match3::CoverType& kind,
               match3::CoverData* data = nullptr) {
        level()
            .field.cells.getCell(row, column)
            .covers.put(match3::CoverTemplate::Make(kind, data));
    }
    std::string dump() {
        std::map<std::pair<int32_t, int32_t>, std::string> lines;
        level().field.cells.visit([&](int32_t row, int32_t column, match3::Cell& cell) {
            lines[{row, column}] = DescribeCell(row, column, cell);
        });
        std::string out;
        for (const auto& [at, line] : lines)
            out += line + "\n";
        return out;
    }

    // Runs each crafted case on the fixture: the level changes or stays as the case says, and
    // nothing crashes.
    void runCrafted(const std::vector<CraftedCase>& cases, const std::string& fixture,
                    const ToolMaker& make) {
        for (const CraftedCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " with " + c.tool);
            load(fixture);
            if (c.craft)
                c.craft(*this);
            use(make(c.tool));
            const std::string before = dump();
            kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
            for (int32_t k : c.keys)
                keys.keyDown(k);
            touchDirect(c.points);
            for (int32_t k : c.keys)
                keys.keyUp(k);
            if (c.unchanged)
                EXPECT_EQ(dump(), before);
            else
                EXPECT_NE(dump(), before);
        }
    }

    // Runs every case of the golden table, comparing the cells and undo steps after each
    // stroke.
    void runTable(const std::string& name, const ToolMaker& make) {
        std::istringstream in(ReadFile(GoldenPath(name)));
        ASSERT_TRUE(in.good()) << name;
        std::string line, caseName, expected;
        int states = 0;
        int strokes = 0;
        std::optional<std::string> pending;
        const auto check = [&]() {
            if (!pending)
                return;
            EXPECT_EQ("undo " + std::to_string(savedStates() - states) + "\n" + dump(), expected)
                << caseName << " after: " << *pending;
            pending.reset();
            expected.clear();
            states = savedStates();
        };
        while (std::getline(in, line)) {
            if (line.rfind("case ", 0) == 0) {
                check();
                std::istringstream words(line.substr(5));
                std::string fixture, tool;
                words >> caseName >> fixture >> tool;
                load(fixture);
                std::unique_ptr<match3::Tool> made = make(tool);
                ASSERT_TRUE(made) << "no tool " << tool;
                use(std::move(made));
                states = savedStates();
            } else if (line.rfind("tool ", 0) == 0) {
                check();
                std::unique_ptr<match3::Tool> made = make(line.substr(5));
                ASSERT_TRUE(made) << "no tool " << line.substr(5);
                use(std::move(made));
            } else if (line.rfind("stroke ", 0) == 0) {
                check();
                std::string script = line.substr(7);
                for (char& c : script) {
                    if (c == ';')
                        c = '\n';
                }
                run(script);
                pending = line.substr(7);
                ++strokes;
            } else if (!line.empty()) {
                expected += line + "\n";
            }
        }
        check();
        EXPECT_GT(strokes, 0) << name;
    }

    kestrel::SceneRef scene = kestrel::DisplayObject::Make<kestrel::Scene>(nullptr, Size, Size);
    kestrel::ControllerSceneInput input{scene.get()};
    kestrel::DisplayRef<match3::CanvasWidget> widget =
        kestrel::DisplayObject::Make<match3::CanvasWidget>(*context, nullptr);

private:
    std::unique_ptr<match3::Tool> tool_;
};

}  // namespace tool_testing
