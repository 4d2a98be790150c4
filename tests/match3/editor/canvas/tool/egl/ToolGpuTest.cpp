// The painting tools' work on llvmpipe: the canvas widget over the editor store's bundles and a
// real editor context, the chip, cover and drill tools' strokes on the fixture levels of
// tests/data/editor-tools/levels/, and their live icons. Compared with
// tests/data/render/rendered/tools-*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew (look at them
// before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../ToolRig.h"
#include "display/render/Render2D.h"
#include "display/scene/SceneContainer.h"
#include "display/support/GoldenImage.h"
#include "match3/editor/canvas/tool/TagIndicator.h"
#include "match3/editor/canvas/tool/ToolChipEgg.h"
#include "match3/editor/canvas/tool/ToolChipFrog.h"
#include "match3/editor/canvas/tool/ToolChipSnail.h"
#include "match3/editor/canvas/tool/ToolCover.h"
#include "match3/editor/canvas/tool/ToolDrillColor.h"
#include "match3/editor/canvas/tool/ToolDrillCount.h"
#include "match3/editor/canvas/tool/ToolDrillPriority.h"
#include "match3/editor/canvas/tool/ToolDrillSide.h"
#include "match3/editor/canvas/tool/ToolEggTag.h"
#include "match3/editor/canvas/tool/ToolEnergycube.h"
#include "match3/editor/canvas/tool/ToolFishyficate.h"
#include "match3/editor/canvas/tool/ToolGenericCover.h"
#include "match3/editor/canvas/tool/ToolGum.h"
#include "match3/editor/canvas/tool/ToolHoney.h"
#include "match3/editor/canvas/tool/ToolHoneybee.h"
#include "match3/editor/canvas/tool/ToolIconDrill.h"
#include "match3/editor/canvas/tool/ToolIconDrillCount.h"
#include "match3/editor/canvas/tool/ToolReciever.h"
#include "match3/editor/canvas/tool/ToolSnailTag.h"
#include "match3/level/CoverRegistry.h"
#include "support/CanvasRig.h"
#include "support/LogCapture.h"

namespace {

using match3::Color;
using match3::Side;
using tool_testing::Click;
using tool_testing::ClickAt;
using tool_testing::Key;
using tool_testing::Stroke;

class ToolGpuTest : public editor_testing::ContextTest {
protected:
    static constexpr int32_t Width = 400;
    static constexpr int32_t Height = 300;

    ToolGpuTest() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        tool_testing::ResetToolState();
        rig = std::make_unique<testing_support::CanvasRig>(Width, Height);
        kestrel::Scene& scene = rig->context().container()->scene();
        widget = kestrel::DisplayObject::Make<match3::CanvasWidget>(*context, &rig->context());
        scene.appendChild(widget.get());
        widget->assignBlock(kestrel::testsupport::FixedBlockAt(&scene, 0, 0, Width, Height, 1));
        kestrel::DisplayObjectUpdateList::Update(&scene, 0.016);
    }
    ~ToolGpuTest() override {
        widget->selectTool(nullptr);
        widget->removeFromParent();
        widget.reset();
        rig.reset();
    }

    void load(const std::string& fixture) {
        const std::string text = tool_testing::ReadFixture(fixture);
        kestrel::ByteArray bytes(std::vector<uint8_t>(text.begin(), text.end()));
        context->loadLevelFromBinary(bytes);
        widget->field().setScrollCenterXY(Width / 2.0 - tool_testing::Offset,
                                          Height / 2.0 - tool_testing::Offset);
    }
    // The strokes made with the tool, selected for them and left selected.
    void paint(match3::Tool& tool, const std::vector<std::string>& strokes) {
        widget->selectTool(&tool);
        kestrel::SceneContainer& container = *rig->context().container();
        for (const std::string& text : strokes) {
            auto script = match3::testsupport::TouchScript::Parse(text, "paint", Width, Height);
            script.dispatchDue(match3::testsupport::TouchScript::MaxTime, container.input(), {},
                               &container.scene());
        }
    }
    // The widget's field validated and drawn over an opaque black clear.
    kestrel::Bitmap draw() { return rig->draw(widget->field()); }

    // Every warning and error of the run, a missing picture among them, fails the test.
    void TearDown() override {
        for (const auto& line : log.lines)
            if (line.level == "warning" || line.level == "error")
                ADD_FAILURE() << line.level << " " << line.sender << ": " << line.text;
    }

    testing_support::LogCapture log;
    std::unique_ptr<testing_support::CanvasRig> rig;
    kestrel::DisplayRef<match3::CanvasWidget> widget;
};

TEST_F(ToolGpuTest, ChipToolsPaintFrogsEggsSnailsFishAndTheCube) {
    load("chips-plain.match3");
    match3::ToolChipFrog frog(0, 3, nullptr);
    match3::ToolChipFrog tongue(-1, -1, &Color::Blue);
    match3::ToolChipEgg egg(4);
    match3::ToolChipSnail snail(Color::Yellow);
    match3::ToolFishyficate fishy;
    match3::ToolEnergycube cube;
    paint(frog, {Click(0, 3), Click(0, 5)});
    paint(tongue, {Click(0, 5)});
    paint(egg, {Key(56), Click(0, 0)});
    paint(snail, {Click(0, 4), Click(1, 0)});
    paint(fishy, {Stroke({{1, 1}, {0, 1}})});
    paint(cube, {Click(0, 2)});
    widget->selectTool(nullptr);
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(draw(), "rendered/tools-chips"));
}

TEST_F(ToolGpuTest, CoverToolsPaintStoneHoneyBeesGumReceiversAndABush) {
    load("covers-bush.match3");
    match3::ToolGenericCover bush(match3::CoverTypeBush::Get(3), true);
    match3::ToolCover stone(&match3::CoverRegistry::Stone(3), true);
    match3::ToolHoney honey(4, false);
    match3::ToolHoneybee bees;
    match3::ToolGum gum(match3::ToolGum::COVER);
    match3::ToolGum tile(match3::ToolGum::TILE);
    match3::ToolReciever jam(match3::ToolReciever::JAM, true);
    match3::ToolReciever energy(match3::ToolReciever::ENERGYCUBE, false);
    paint(bush, {ClickAt(60, 40)});
    paint(stone, {Click(0, 2)});
    paint(honey, {Stroke({{0, 3}, {1, 3}})});
    paint(bees, {Click(1, 3)});
    paint(gum, {Click(1, 2)});
    paint(tile, {Click(2, 2)});
    paint(jam, {Click(2, 0)});
    paint(energy, {Click(2, 1)});
    widget->selectTool(nullptr);
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(draw(), "rendered/tools-covers"));
}

TEST_F(ToolGpuTest, DrillsFacingFourSidesAndTheirPriorities) {
    load("drills-board.match3");
    match3::ToolDrillColor blue(Color::Blue);
    match3::ToolDrillColor orange(Color::Orange);
    match3::ToolDrillSide right(Side::Right);
    match3::ToolDrillSide bottom(Side::Bottom);
    match3::ToolDrillSide left(Side::Left);
    match3::ToolDrillSide top(Side::Top);
    match3::ToolDrillPriority priority;
    paint(blue, {});
    paint(right, {Click(0, 0)});
    paint(bottom, {Key(55), Click(0, 3)});
    paint(orange, {});
    paint(left, {Click(2, 1), Click(3, 4)});
    paint(top, {Click(3, 2)});
    widget->selectTool(nullptr);
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(draw(), "rendered/tools-drills-painted"));
    widget->selectTool(&priority);
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(draw(), "rendered/tools-drills"));
    // The tool is this test's local: it goes before the fixture's widget.
    widget->selectTool(nullptr);
}

// The icons in a grid of 80-unit cells over the canvas's background: the egg and snail indicators,
// the drill icons of the six exact colours (the last chosen colour blue, side top), of the four
// sides, the count after typing 12, and a count icon whose tool has gone before the count changed.
TEST_F(ToolGpuTest, TheLiveIconsFollowTheirTools) {
    context->loadEmptyLevel(true);
    const match3::CanvasResources& resources = widget->resources;
    match3::ToolEggTag eggTag;
    match3::ToolSnailTag snailTag;
    std::vector<std::unique_ptr<match3::ToolDrillColor>> colors;
    // The editor store has no picture of the super drill: the exact colours only.
    for (const Color* color : Color::Exacts)
        colors.push_back(std::make_unique<match3::ToolDrillColor>(*color));
    std::vector<std::unique_ptr<match3::ToolDrillSide>> sides;
    for (const Side* side : Side::PrimaryCW)
        sides.push_back(std::make_unique<match3::ToolDrillSide>(*side));
    auto count = std::make_unique<match3::ToolDrillCount>();
    auto gone = std::make_unique<match3::ToolDrillCount>();

    std::vector<kestrel::DisplayObjectRef> icons;
    icons.push_back(match3::ToolChipEgg::CreateEggTagIndicator(resources, eggTag));
    icons.push_back(match3::ToolChipSnail::CreateSnailTagIndicator(resources, snailTag));
    for (const auto& tool : colors)
        icons.push_back(tool->getIcon(resources));
    for (const auto& tool : sides)
        icons.push_back(tool->getIcon(resources));
    icons.push_back(count->getIcon(resources));
    icons.push_back(gone->getIcon(resources));
    gone.reset();
    paint(eggTag, {Key(53)});
    paint(snailTag, {Key(57)});
    paint(*colors[1], {});
    paint(*sides[3], {Key(49) + "2 key down 50\n3 key up 50\n"});
    widget->selectTool(nullptr);
    EXPECT_EQ(match3::ToolDrillCount::Count, 12);

    match3::CanvasField& field = widget->field();
    // No cell in sight: the icons stand on the background alone.
    field.setScrollCenterXY(-5000, -5000);
    for (size_t i = 0; i < icons.size(); ++i) {
        icons[i]->transform().setPosition(40 + 80.0 * static_cast<double>(i % 5),
                                          40 + 80.0 * static_cast<double>(i / 5));
        icons[i]->transform().setUniformScale(0.3);
        field.appendChild(icons[i].get());
    }
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(draw(), "rendered/tools-icons"));
    for (auto& icon : icons)
        icon->dispose();
}

}  // namespace
