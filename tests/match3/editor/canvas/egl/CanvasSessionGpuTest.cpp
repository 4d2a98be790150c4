// Frames of an editing session on llvmpipe: the canvas widget in the scene under a layout
// block, over a real editor context, driven by a touch script with a painting tool: a painted
// row, the hand dragging the view with Space held, the wheel zooming out about the pointer,
// and an undo that keeps the third wave shown. Compared with
// tests/data/render/rendered/canvas-session-*.png; GEMVALE_WRITE_GOLDEN=1 writes them anew
// (look at them before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "../../context/ContextTestRig.h"
#include "adaptive/ui/FixedBlockAt.h"
#include "display/render/Render2D.h"
#include "display/scene/SceneContainer.h"
#include "display/support/GoldenImage.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "match3/editor/canvas/CanvasWidget.h"
#include "match3/editor/canvas/tool/Tool.h"
#include "match3/level/Color.h"
#include "match3/level/Level.h"
#include "match3/level/chip/ChipRegistry.h"
#include "support/CanvasRig.h"
#include "support/TouchScript.h"

namespace {

using match3::testsupport::TouchScript;

// Paints the chip of its colour into the cell under the pointer.
class PaintTool : public match3::Tool {
public:
    explicit PaintTool(match3::CanvasWidget& widget) : widget_(widget) {}
    const match3::Color* color = &match3::Color::Red;

    void onTouchBegin(double x, double y) override { paint(x, y); }
    void onTouchMove(double x, double y) override { paint(x, y); }

private:
    void paint(double x, double y) {
        fillCurrentCellFromXY(x, y);
        widget_.cellPrimitives().modifyChipType(currentRow, currentColumn,
                                                &match3::ChipRegistry::Regulars().Normal(*color));
    }

    match3::CanvasWidget& widget_;
};

class CanvasSessionGpuTest : public editor_testing::ContextTest {
protected:
    static constexpr int32_t Width = 400;
    static constexpr int32_t Height = 300;

    CanvasSessionGpuTest() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        rig = std::make_unique<testing_support::CanvasRig>(Width, Height);
        kestrel::Scene& scene = rig->context().container()->scene();
        widget = kestrel::DisplayObject::Make<match3::CanvasWidget>(*context, &rig->context());
        scene.appendChild(widget.get());
        widget->assignBlock(kestrel::testsupport::FixedBlockAt(&scene, 0, 0, Width, Height, 1));
        kestrel::DisplayObjectUpdateList::Update(&scene, 0.016);
        tool = std::make_unique<PaintTool>(*widget);
    }
    ~CanvasSessionGpuTest() override {
        tool.reset();
        widget->removeFromParent();
        widget.reset();
        rig.reset();
    }

    // The widget's field validated and drawn over an opaque black clear, as the rig draws its own.
    kestrel::Bitmap draw() { return rig->draw(widget->field()); }

    // Runs the script; each frame line is compared with its golden image.
    void run(const std::string& text) {
        kestrel::SceneContainer& container = *rig->context().container();
        TouchScript script = TouchScript::Parse(text, "session", Width, Height);
        script.dispatchDue(
            TouchScript::MaxTime, container.input(),
            [&](const std::string& name) {
                EXPECT_TRUE(
                    kestrel::testsupport::MatchesGolden(draw(), "rendered/canvas-session-" + name));
            },
            &container.scene());
    }

    std::unique_ptr<testing_support::CanvasRig> rig;
    kestrel::DisplayRef<match3::CanvasWidget> widget;
    std::unique_ptr<PaintTool> tool;
};

TEST_F(CanvasSessionGpuTest, HandWheelAndAnUndoThatKeepsTheWave) {
    context->loadEmptyLevel(true);
    widget->selectTool(tool.get());
    run("0 down 60 40\n10 move 160 40\n20 move 260 40\n30 up 260 40\n"
        "40 frame painted\n"
        "50 key down 32\n60 down 300 250\n70 move 250 200\n80 move 200 150\n90 up 200 150\n"
        "100 key up 32\n110 frame hand\n"
        "120 wheel 100 100 -3\n130 frame zoom\n");
    EXPECT_NEAR(widget->field().getZoom(), 0.7, 1e-12);
    EXPECT_EQ(context->autocommitLocks(), 0);

    for (int i = 0; i < 3; ++i)
        context->createWave();
    widget->selectWave(context->currentLevel()->getWaves()[2]);
    tool->color = &match3::Color::Blue;
    run("0 down 100 100\n10 move 200 100\n20 up 200 100\n");
    tool->color = &match3::Color::Green;
    run("0 down 100 200\n10 move 200 200\n20 up 200 200\n"
        "30 key down 17\n40 key down 90\n50 key up 90\n60 key up 17\n70 frame undo\n");
    EXPECT_EQ(widget->getSelectedWave(), context->currentLevel()->getWaves()[2]);
}

}  // namespace
