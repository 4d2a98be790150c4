// The canvas widget's tool table against tests/data/editor-tools/tool-table.txt (written by
// tests/tools/tool_table_golden.py from the table's rules alone): every id with its tool's class
// and arguments, its icon and its name; then what the tools of some ids really paint, the live
// icons, and ids found only letter for letter.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>

#include "../NamedSymbol.h"
#include "ToolRig.h"
#include "display/atlas/DisplayCollection.h"
#include "display/atlas/DisplayTemplate.h"
#include "match3/editor/canvas/CanvasResources.h"
#include "match3/editor/canvas/tool/ToolAquariumCover.h"
#include "match3/editor/canvas/tool/ToolDescriptor.h"
#include "match3/editor/canvas/tool/ToolLevelledCover.h"
#include "match3/editor/canvas/tool/ToolTable.h"
#include "match3/editor/canvas/tool/ToolType.h"
#include "support/LogCapture.h"

using match3::ToolDescriptor;
using tool_testing::Click;

namespace {

// The class of the object, without its namespace.
std::string ClassOf(const match3::Tool& tool) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(tool).name(), nullptr, nullptr, &status);
    std::string text = status == 0 ? name : typeid(tool).name();
    std::free(name);
    const size_t colon = text.rfind("::");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

std::string IconOf(const ToolDescriptor& descriptor) {
    const ToolDescriptor::IconFactory& icon = descriptor.iconFactory();
    if (const std::string* asset = std::get_if<std::string>(&icon))
        return *asset;
    return std::holds_alternative<ToolDescriptor::IconFunction>(icon) ? "live" : "nothing";
}

class ToolTableTest : public tool_testing::ToolTest {
protected:
    const match3::ToolTable& table() { return widget->getToolsList(); }
    const ToolDescriptor& entry(std::string_view id) {
        const ToolDescriptor* found = table().find(id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }
};

TEST_F(ToolTableTest, EveryIdHasTheGoldenToolIconAndName) {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/editor-tools/tool-table.txt");
    ASSERT_TRUE(in.good());
    std::string expected, line;
    while (std::getline(in, line))
        if (!line.starts_with("#"))
            expected += line + "\n";
    std::string got;
    std::set<const match3::Tool*> tools;
    for (const auto& [id, descriptor] : table().descriptors()) {
        got += id + "\t" + descriptor.signature() + "\t" + IconOf(descriptor) + "\t" +
               descriptor.name().value_or("-") + "\n";
        // The signature's class is the class of the object made.
        const std::string& signature = descriptor.signature();
        EXPECT_EQ(ClassOf(descriptor.tool()), signature.substr(0, signature.find('('))) << id;
        tools.insert(&descriptor.tool());
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(table().descriptors().size(), 323u);
    // No two entries share a tool, not even "portal_remove" and "belt_remove".
    EXPECT_EQ(tools.size(), 323u);
    EXPECT_EQ(&widget->getToolsList(), &table());
}

TEST_F(ToolTableTest, IdsAreFoundLetterForLetter) {
    for (const char* id :
         {"soft_erazer", "chip_erazer", "tile_erazer", "cover_erazer", "fossil_erazer",
          "cell_erazer", "hard_erazer", "jam_reciever", "energy_cube_reciever", "reciever_erase"})
        EXPECT_NE(table().find(id), nullptr) << id;
    for (const char* id :
         {"soft_eraser", "chip_eraser", "fossil_eraser", "jam_receiver", "energy_cube_receiver",
          "receiver_erase", "reciever_eraser", "Soft_erazer", "soft_erazer ", "icecream_super",
          "jewel_colorless", "drill_colorless", "zone", ""})
        EXPECT_EQ(table().find(id), nullptr) << id;
}

TEST_F(ToolTableTest, SelectingAnEntryMakesItsToolCurrent) {
    const ToolDescriptor& hand = entry(match3::ToolType::Hand);
    hand.select();
    EXPECT_EQ(widget->getSelectedTool(), &hand.tool());
    entry(match3::ToolType::IconZone).select();
    EXPECT_EQ(widget->getSelectedTool(), &entry(match3::ToolType::IconZone).tool());
}

// What a click of the entry's tool leaves in a cell of a plain board: the kinds its id names,
// whatever the table's text says. Cell (0, 5) is empty, (0, 3) holds a frog, (0, 0) a chip.
TEST_F(ToolTableTest, ToolsPaintTheKindsTheirIdsName) {
    struct Case {
        const char* id;
        int32_t column;
        std::string painted;
    };
    const std::vector<Case> cases = {
        {"colorless_omni", 5, "tint colorless"},
        {"red_omni", 5, "tint red"},
        {"chip_omni", 5, "omni"},
        {"super_chip", 5, "normal super"},
        {"yellow_chip_vertical", 5, "line yellow"},
        {"super_frog_tongue", 3, "frog super"},
        {"purple_frog_tongue", 3, "frog purple"},
        {"drill_super", 5, "drill super"},
        {"stone_3", 5, "stone 2"},
        {"red_butterfly_4", 5, "redButterfly 3"},
        {"honey_bee_6", 5, "honeybee 5"},
        {"chains_2", 0, "normal red + bounds 1"},
        {"bush_5", 0, "bush 4"},
    };
    for (const Case& row : cases) {
        load("chips-plain.match3");
        entry(row.id).select();
        run(Click(0, row.column));
        const std::string cell = "0," + std::to_string(row.column) + ": ";
        EXPECT_NE(cells().find(cell + row.painted), std::string::npos) << row.id << ": " << cells();
    }
}

TEST_F(ToolTableTest, AssetIconsComeFromTheGivenResourcesAndLiveOnesFollowTheirTool) {
    kestrel::DisplayCollection collection;
    collection.addTemplate("Editor.PortalIconRemove", std::make_shared<canvas_testing::NamedSymbol>(
                                                          "Editor.PortalIconRemove"));
    match3::CanvasResources resources;
    resources.display = &collection;
    // Both portal removers show the one asset, each call a new icon.
    kestrel::DisplayObjectRef first = entry("portal_remove").createIcon(resources);
    kestrel::DisplayObjectRef second = entry("belt_remove").createIcon(resources);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->name(), "Editor.PortalIconRemove");
    EXPECT_EQ(second->name(), "Editor.PortalIconRemove");
    // A missing asset gives the collection's placeholder and its warning; the entry still works.
    {
        testing_support::LogCapture log;
        kestrel::DisplayObjectRef missing = entry("chip_erazer").createIcon(resources);
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->name(), "");
        EXPECT_FALSE(log.at("warning").empty());
    }

    const ToolDescriptor& aquarium = entry("aquarium_finite");
    kestrel::DisplayObjectRef one = aquarium.createIcon(widget->resources);
    kestrel::DisplayObjectRef two = aquarium.createIcon(widget->resources);
    auto& tool = dynamic_cast<match3::ToolAquariumCover&>(aquarium.tool());
    tool.setLevel(7);
    for (const kestrel::DisplayObjectRef& icon : {one, two}) {
        auto* levelled = dynamic_cast<match3::LevelledCoverIcon*>(icon.get());
        ASSERT_NE(levelled, nullptr);
        EXPECT_EQ(levelled->text(), "7");
        EXPECT_EQ(levelled->tool(), &tool);
    }
    one->dispose();
    two->dispose();
}

}  // namespace
