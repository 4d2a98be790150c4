// Frames of the tile, road, belt, cell, liquid and levelled cover tools on llvmpipe: the canvas
// widget over a real editor context on the tools' fixture levels, the tools driven by touch
// scripts through the scene's input. Compared with tests/data/render/rendered/tools-*.png;
// GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../context/ContextTestRig.h"
#include "adaptive/ui/FixedBlockAt.h"
#include "display/render/Render2D.h"
#include "display/scene/SceneContainer.h"
#include "display/support/GoldenImage.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "match3/editor/canvas/CanvasWidget.h"
#include "match3/editor/canvas/tool/ToolAquariumCover.h"
#include "match3/editor/canvas/tool/ToolBankCover.h"
#include "match3/editor/canvas/tool/ToolBelt.h"
#include "match3/editor/canvas/tool/ToolCellFallaway.h"
#include "match3/editor/canvas/tool/ToolColorWeightEdit.h"
#include "match3/editor/canvas/tool/ToolLiquid.h"
#include "match3/editor/canvas/tool/ToolMagicBoxCover.h"
#include "match3/editor/canvas/tool/ToolRoadDraw.h"
#include "match3/editor/canvas/tool/ToolTile.h"
#include "match3/level/tile/TileRegistry.h"
#include "support/CanvasRig.h"
#include "support/TouchScript.h"
#include "utils/ByteArray.h"

namespace {

using match3::testsupport::TouchScript;

std::string TileToolsGpuRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A loaded level scrolls to the middle of a 9 by 9 board: canvas point (x + 25, y + 75) lies
// under stage point (x, y), so the centre of cell (row, column) is at (50 column, 50 row - 50).
class CanvasTileToolsGpuTest : public editor_testing::ContextTest {
protected:
    static constexpr int32_t Width = 400;
    static constexpr int32_t Height = 300;

    CanvasTileToolsGpuTest() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        rig = std::make_unique<testing_support::CanvasRig>(Width, Height);
        kestrel::Scene& scene = rig->context().container()->scene();
        widget = kestrel::DisplayObject::Make<match3::CanvasWidget>(*context, &rig->context());
        scene.appendChild(widget.get());
        widget->assignBlock(kestrel::testsupport::FixedBlockAt(&scene, 0, 0, Width, Height, 1));
        kestrel::DisplayObjectUpdateList::Update(&scene, 0.016);
    }
    ~CanvasTileToolsGpuTest() override {
        widget->removeFromParent();
        widget.reset();
        rig.reset();
    }

    void load(const std::string& fixture) {
        context->loadLevelFromBinary(kestrel::ByteArray::fromString(
            TileToolsGpuRead(std::string(GEMVALE_TEST_DATA) + "/editor-tools/levels/" + fixture)));
        ASSERT_NE(context->currentLevel(), nullptr) << fixture;
    }

    kestrel::Bitmap draw() { return rig->draw(widget->field()); }

    // Runs the script with the tool; each frame line is compared with its golden image.
    void run(match3::Tool& tool, const std::string& text) {
        widget->selectTool(&tool);
        kestrel::SceneContainer& container = *rig->context().container();
        TouchScript script = TouchScript::Parse(text, "tools", Width, Height);
        script.dispatchDue(
            TouchScript::MaxTime, container.input(),
            [&](const std::string& name) {
                EXPECT_TRUE(kestrel::testsupport::MatchesGolden(draw(), "rendered/tools-" + name));
            },
            &container.scene());
        EXPECT_EQ(context->autocommitLocks(), 0);
        // The tests' tools are their locals: none stays selected past its run.
        widget->selectTool(nullptr);
    }

    std::unique_ptr<testing_support::CanvasRig> rig;
    kestrel::DisplayRef<match3::CanvasWidget> widget;
};

TEST_F(CanvasTileToolsGpuTest, TilesRoadsBeltsAndCells) {
    load("tiles-board.match3");
    match3::ToolRoadDraw road(true);
    match3::ToolRoadDraw broken(false);
    match3::ToolBelt belt;
    match3::ToolTile ice(&match3::TileRegistry::Ice(1));
    match3::ToolCellFallaway fallaway;
    // A road along row 3 and down column 5; a broken one along row 6.
    run(road, "0 down 150 100\n10 move 200 100\n20 move 250 100\n30 move 250 150\n40 up 250 150\n");
    run(broken, "0 down 150 250\n10 move 200 250\n20 move 250 250\n30 up 250 250\n");
    // A belt entering at the left of (4, 6), on to (4, 7) and down to (5, 7).
    run(belt, "0 down 280 150\n10 move 300 150\n20 move 350 150\n30 move 350 200\n40 up 350 200\n");
    run(fallaway, "0 down 300 50\n10 move 350 50\n20 up 350 50\n");
    // Taken with a tile tool current: tiles in full, chips and covers faded.
    run(ice, "0 down 50 200\n10 move 100 200\n20 up 100 200\n30 frame tiles\n");
}

TEST_F(CanvasTileToolsGpuTest, LiquidsAtTheirLevels) {
    load("tiles-board.match3");
    match3::ToolLiquid blue(0);
    match3::ToolLiquid purple(3);
    run(blue,
        "0 key down 49\n1 key up 49\n2 key down 50\n3 key up 50\n"
        "10 down 150 100\n20 move 200 100\n30 move 250 100\n40 up 250 100\n");
    run(purple,
        "0 key down 53\n1 key up 53\n"
        "10 down 150 150\n20 move 200 150\n30 up 200 150\n"
        "40 frame liquids\n");
}

TEST_F(CanvasTileToolsGpuTest, LevelledCoversAndColourWeights) {
    load("levelled-board.match3");
    match3::ToolBankCover bank;
    match3::ToolAquariumCover aquarium;
    match3::ToolMagicBoxCover magicBox;
    match3::ToolColorWeightEdit weights;
    run(bank,
        "0 key down 49\n1 key up 49\n2 key down 50\n3 key up 50\n"
        "10 down 150 100\n20 move 200 100\n30 up 200 100\n");
    run(aquarium, "0 key down 55\n1 key up 55\n10 down 150 150\n20 move 200 150\n30 up 200 150\n");
    run(magicBox,
        "0 key down 51\n1 key up 51\n10 down 250 150\n20 up 250 150\n"
        "30 frame levelled\n");
    run(weights, "0 down 250 100\n10 up 250 100\n20 frame weights\n");
}

// The live icons of the levelled cover tools and of the six liquid tools, drawn after their
// tools are gone: each keeps the text of its tool's last level.
TEST_F(CanvasTileToolsGpuTest, LiveIconsOutlivingTheirTools) {
    kestrel::DisplayObjectRef row = kestrel::DisplayObject::Make<kestrel::DisplayObject>();
    {
        match3::ToolBankCover bank;
        match3::ToolAquariumCover aquarium;
        match3::ToolMagicBoxCover magicBox;
        std::vector<std::unique_ptr<match3::ToolLiquid>> liquids;
        std::vector<kestrel::DisplayObjectRef> icons = {bank.createIcon(widget->resources),
                                                        aquarium.createIcon(widget->resources),
                                                        magicBox.createIcon(widget->resources)};
        for (int32_t type = 0; type < 6; ++type) {
            liquids.push_back(std::make_unique<match3::ToolLiquid>(type));
            icons.push_back(liquids.back()->getIcon(widget->resources));
        }
        load("tiles-board.match3");
        run(bank, "0 key down 49\n1 key up 49\n2 key down 50\n3 key up 50\n");
        run(magicBox, "0 key down 88\n1 key up 88\n");
        for (int32_t type = 0; type < 6; ++type)
            run(*liquids[static_cast<size_t>(type)], "0 key down " + std::to_string(49 + type) +
                                                         "\n1 key up " + std::to_string(49 + type) +
                                                         "\n");
        run(*liquids[0], "0 key down 90\n1 key up 90\n2 key down 90\n3 key up 90\n");
        widget->selectTool(nullptr);
        for (size_t i = 0; i < icons.size(); ++i) {
            icons[i]->transform().setPosition(60 + 90.0 * static_cast<double>(i % 4),
                                              60 + 90.0 * static_cast<double>(i / 4));
            row->appendChild(icons[i].get());
        }
    }
    kestrel::RenderDevice& device = rig->context().render_device();
    kestrel::Render2D& render = rig->context().container()->renderer();
    device.begin();
    ASSERT_TRUE(render.begin());
    render.setOrtho2D(0, 0, Width, Height);
    row->prerender(render);
    row->prerenderDescendants(render);
    device.clear(0, 0, 0, 1, 1, 0, kestrel::RenderDevice::CLEAR_MASK_ALL);
    row->render(render);
    render.end();
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(device.present_for_screenshot(),
                                                    "rendered/tools-levelled-icons"));
    row->dispose();
}

}  // namespace
