// Widgets drawn on llvmpipe. The clip, symbol and debug-frame scenes are flat quads whose
// frames tests/tools/widgets_golden.py computes from the widget rules (widgets/); the shadow
// overlay cut by a rotated box was drawn once and checked in (rendered/).

#include <gtest/gtest.h>

#include <numbers>
#include <optional>
#include <string>

#include "adaptive/layout/FixedBlock.h"
#include "adaptive/ui/ClipWidget.h"
#include "adaptive/ui/FixedBlockAt.h"
#include "adaptive/ui/InvisibleOverlayWidget.h"
#include "adaptive/ui/ShadowOverlayWidget.h"
#include "adaptive/ui/SymbolAlignWidget.h"
#include "adaptive/ui/SymbolFitWidget.h"
#include "adaptive/ui/WidgetDebugDraw.h"
#include "config/DeveloperData.h"
#include "display/egl/GpuRig.h"
#include "display/shape/RoundRect.h"
#include "display/support/GoldenImage.h"
#include "display/tree/DisplayObjectUpdateList.h"

namespace kestrel {
namespace {

// Fixture for widget scenes: a test hangs widgets in a fresh root with add(), renders with draw(),
// and compares the resulting shot with a stored image.
class WidgetGpu : public testsupport::GpuRig {
protected:
    // The flag reader is static and one test installs a lambda that captures a local by reference,
    // so it must be cleared before the next test draws. The tree is released before the base class
    // tears the rig down.
    void TearDown() override {
        WidgetDebugDraw::SetFlagReader(nullptr);
        // A widget keeps its block and the block the root: disposing the tree unbinds them.
        root->dispose();
        root.reset();
        GpuRig::TearDown();
    }

    // Edges are given in screen pixels. Inside the widget, lengths are those pixels divided by the
    // scale, so 64 pixels at scale 0.32 are 200 units.
    std::shared_ptr<FixedBlock> block(double left, double top, double right, double bottom,
                                      double scale) {
        return testsupport::FixedBlockAt(root.get(), left, top, right, bottom, scale);
    }
    // Callers may pass a temporary widget: the tree keeps it alive after the call.
    template <class W>
    void add(const DisplayRef<W>& widget, std::shared_ptr<FixedBlock> b) {
        root->appendChild(widget.get());
        widget->assignBlock(std::move(b));
    }
    // One call is one frame, which the tests that count flag reads rely on.
    void draw() {
        DisplayObjectUpdateList::Update(root.get(), 0);
        scene([&](Render2D& r) { r.render(root.get()); });
    }

    DisplayObjectRef root = DisplayObject::Make();
};

// The position is the top left corner, so Box(-8, -8, 48, c) covers -8 to 40 both ways.
DisplayRef<RoundRect> Box(double x, double y, double size, uint32_t color) {
    auto box = DisplayObject::Make<RoundRect>(size, size, color);
    box->transform().setPosition(x, y);
    return box;
}

RXValuePtr Fraction(double value) {
    return std::make_shared<RXConstant>(value);
}

TEST_F(WidgetGpu, ClipWidgetsClipAndOneOfWidthZeroDrawsNothing) {
    auto clip = DisplayObject::Make<ClipWidget>();
    // The box is larger than the 32 by 32 block on every side, so each edge of the clip has
    // something to cut.
    clip->appendChild(Box(-8, -8, 48, 0xFF0000).get());
    add(clip, block(8, 8, 40, 40, 1));
    auto empty = DisplayObject::Make<ClipWidget>();
    empty->appendChild(Box(0, 0, 32, 0x00FF00).get());
    // Left equals right. An empty clip must hide its 32 wide child completely rather than count as
    // no clip at all.
    add(empty, block(44, 8, 44, 40, 1));
    draw();
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "widgets/clip"));
}

TEST_F(WidgetGpu, SymbolFitAndAlign) {
    // The symbol's content spans -50..50 in its own space.
    DisplayObjectRef fitted = DisplayObject::Make();
    fitted->appendChild(Box(-50, -50, 100, 0x0000FF).get());
    auto fit = DisplayObject::Make<SymbolFitWidget>(fitted.get(), Fraction(0.5), Fraction(0.5));
    fit->setSymbolBounds(-50, -50, 50, 50);
    // The block is 64 / 0.32 = 200 by 32 / 0.32 = 100 units. The symbol, 100 square, is limited by
    // the height, so it fits at scale 100 / 100 = 1, centred at (100, 50).
    add(fit, block(0, 0, 64, 32, 0.32));
    auto aligned = DisplayObject::Make<RoundRect>(8, 8, 0x00FF00);
    auto align =
        DisplayObject::Make<SymbolAlignWidget>(aligned.get(), Fraction(0.75), Fraction(0.5));
    add(align, block(0, 32, 64, 64, 1));
    draw();
    EXPECT_EQ(fitted->transform().scaleX(), 1);
    EXPECT_EQ(fitted->transform().x(), 100);
    EXPECT_EQ(fitted->transform().y(), 50);
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "widgets/symbol"));
}

// The two blocks differ in scale, so a line width taken in widget units would come out twice as
// thick on the second one.
TEST_F(WidgetGpu, DebugFrameIsOneScreenPixelInMagenta) {
    int reads = 0;
    WidgetDebugDraw::SetFlagReader([&](const std::string& name) -> std::optional<Value> {
        ++reads;
        EXPECT_EQ(name, "debug-draw");
        return Value(true);
    });
    add(DisplayObject::Make<InvisibleOverlayWidget>(), block(8, 8, 56, 56, 1));
    add(DisplayObject::Make<InvisibleOverlayWidget>(), block(16, 16, 48, 48, 2));
    draw();
    EXPECT_EQ(reads, 1) << "read once per frame, not per widget";
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "widgets/debug-frame"));
    // A second frame must ask again: the flag is not cached from one frame to the next.
    draw();
    EXPECT_EQ(reads, 2);
}

// No reader is installed here, so the flag comes from DeveloperData. Other builds check only the
// blank frame.
TEST_F(WidgetGpu, DebugFrameFollowsTheDeveloperFlagOnlyInDeveloperBuilds) {
    add(DisplayObject::Make<InvisibleOverlayWidget>(), block(8, 8, 56, 56, 1));
    add(DisplayObject::Make<InvisibleOverlayWidget>(), block(16, 16, 48, 48, 2));
    draw();
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "widgets/blank"));
    if constexpr (DeveloperData::DeveloperBuild) {
        DeveloperData::Instance().write("debug-draw", Value(true));
        draw();
        // The instance outlives the test, so the flag is taken back at once. The shot compared
        // below was already taken with it on.
        DeveloperData::Instance().write("debug-draw", Value(nullptr));
        EXPECT_TRUE(testsupport::MatchesGolden(shot, "widgets/debug-frame"));
        draw();
        EXPECT_TRUE(testsupport::MatchesGolden(shot, "widgets/blank")) << "the next frame reads it";
    }
}

TEST_F(WidgetGpu, ShadowOverlayCutByARotatedBox) {
    root->appendChild(DisplayObject::Make<RoundRect>(64, 64, 0xFFFFFF).get());
    // The cut object is hidden where it lives; the overlay draws it into the stencil anyway.
    DisplayObjectRef holder = DisplayObject::Make();
    holder->transform().setPosition(32, 32);
    // The box is centred on the holder's origin, so it turns about (32, 32) into a diamond whose
    // corners lie 12 * sqrt(2), about 17, from the centre.
    holder->transform().setRotation(std::numbers::pi / 4);
    holder->setVisible(false);
    root->appendChild(holder.get());
    auto cut = Box(-12, -12, 24, 0xFF0000);
    holder->appendChild(cut.get());
    auto overlay = DisplayObject::Make<ShadowOverlayWidget>();
    overlay->setCutObject(cut.get());
    add(overlay, block(0, 0, 64, 64, 1));
    draw();
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "rendered/widgets-shadow"));
    // Drawing the cut object must not leave it shown in the tree: the holder was hidden, and the
    // pair may not both be visible afterwards.
    EXPECT_FALSE(cut->visible() && holder->visible());
}

// With nothing to cut, the shadow must fill the whole 32 by 32 block.
TEST_F(WidgetGpu, ShadowOverlayWithoutCutObjectCoversItsRectangle) {
    root->appendChild(DisplayObject::Make<RoundRect>(64, 64, 0xFFFFFF).get());
    add(DisplayObject::Make<ShadowOverlayWidget>(), block(8, 8, 40, 40, 1));
    draw();
    EXPECT_TRUE(testsupport::MatchesGolden(shot, "rendered/widgets-shadow-uncut"));
}

}  // namespace
}  // namespace kestrel
