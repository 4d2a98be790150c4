/*
 * Checks the geometry of layout blocks made from Lua. The tests build blocks from the screen block
 * s, read their edges through rect, and compare them with pixel values worked out for an 800 × 600
 * stage. Edges are reactive, so several tests keep a block or an edge, then resize the stage or
 * change a variable or target, and read the same object again. Equality tests in Lua check
 * something else: that a block or edge is the very same object and not just equal in value.
 */
#include <gtest/gtest.h>

#include <array>

#include "shell/adaptive/AdaptiveLuaTestSupport.h"

namespace kestrel::adaptivetest {
namespace {

// The stage is 800 × 600 points at one pixel per point, so the screen block is 800 × 600
// pixels at scale 1 and a design unit is a pixel.
class LuaAdaptiveLayoutTest : public AdaptiveLuaTest {
protected:
    // left, top, right, bottom of the block a global holds.
    std::array<double, 4> rect(const std::string& block) {
        // The block expression is stored in a local first, so a call such as s:align(100, 40) runs
        // once and all four edges come from one block.
        Value v = eval("local b = " + block +
                       " return {b.left:render(), b.top:render(), b.right:render(),"
                       " b.bottom:render()}");
        std::array<double, 4> out{};
        // Lua's entries 1 to 4 arrive as array positions 0 to 3, in the order left, top, right,
        // bottom.
        for (size_t i = 0; i < 4; ++i)
            out[i] = v.asArray()->at(i).asNumber();
        return out;
    }
    using Rect = std::array<double, 4>;
};

TEST_F(LuaAdaptiveLayoutTest, TheScreenBlockIsTheSceneAndAlwaysTheSameObject) {
    EXPECT_EQ(rect("s"), (Rect{0, 0, 800, 600}));
    EXPECT_EQ(text("class(s)"), "FixedBlock");
    EXPECT_TRUE(eval("return layout.GetScreenBlock() == s").asBool());
    EXPECT_DOUBLE_EQ(number("s.scale:render()"), 1);
    EXPECT_EQ(text("class(s.width)"), "IRXValue");
}

TEST_F(LuaAdaptiveLayoutTest, TheScreenBlockFollowsAResizeInDesignUnits) {
    // The expression is built before any resize and never rebuilt, so its later values show that
    // it follows the width: 2560 * 0.5 = 1280, then 720 * 0.5 = 360.
    run("half = s.width * 0.5");
    resizeStage(1280, 720, 2560, 1440);
    EXPECT_EQ(rect("s"), (Rect{0, 0, 2560, 1440}));
    EXPECT_DOUBLE_EQ(number("s.scale:render()"), 2);
    // Content sizes are pixels divided by scale: 2560 / 2 = 1280 wide and 1440 / 2 = 720 high.
    EXPECT_DOUBLE_EQ(number("layout.GetScreenBlock().contentWidth:render()"), 1280);
    EXPECT_DOUBLE_EQ(number("s.contentHeight:render()"), 720);
    EXPECT_DOUBLE_EQ(number("half:render()"), 1280);
    resizeStage(720, 1280);
    EXPECT_DOUBLE_EQ(number("s.contentWidth:render()"), 720);
    EXPECT_DOUBLE_EQ(number("half:render()"), 360);
}

TEST_F(LuaAdaptiveLayoutTest, ADroppedModuleStopsFollowingTheScene) {
    // This shared pointer keeps the old block alive after its module is gone, so its edge can
    // still be read after the reload.
    std::shared_ptr<FixedBlock> old = layoutModule().screenBlock();
    context.reset();
    context.reload();
    resizeStage(400, 300);
    EXPECT_DOUBLE_EQ(old->getRight()->getValue().asNumber(), 800);
    EXPECT_DOUBLE_EQ(layoutModule().screenBlock()->getRight()->getValue().asNumber(), 400);
    // Comparing addresses is meaningful because the old block still exists, so the new one cannot
    // have been given the same memory.
    EXPECT_NE(layoutModule().screenBlock(), old);
}

TEST_F(LuaAdaptiveLayoutTest, SliceCutsStripsInArgumentOrderThenTheRest) {
    // A side stays in force until another is named, and each strip is cut from what is left. Here
    // 50 and then 20 come off the top, down to 70, then 30 off the left, and the fourth result is
    // the remainder.
    run("a, b, c, d, e = s:slice('top', 50, 20, 'left', 30)");
    EXPECT_EQ(rect("a"), (Rect{0, 0, 800, 50}));
    EXPECT_EQ(rect("b"), (Rect{0, 50, 800, 70}));
    EXPECT_EQ(rect("c"), (Rect{0, 70, 30, 600}));
    EXPECT_EQ(rect("d"), (Rect{30, 70, 800, 600}));
    EXPECT_TRUE(eval("return e == nil").asBool());
    run("l, r, m = s:slice('left', 10, 'right', 10)");
    EXPECT_EQ(rect("l"), (Rect{0, 0, 10, 600}));
    EXPECT_EQ(rect("r"), (Rect{790, 0, 800, 600}));
    EXPECT_EQ(rect("m"), (Rect{10, 0, 790, 600}));
    // Sides without any size cut nothing, and the single result is the original block itself.
    for (const char* call : {"s:slice()", "s:slice('top')", "s:slice('bottom', 'left')"}) {
        EXPECT_EQ(number(std::string("select('#', ") + call + ")"), 1) << call;
        EXPECT_TRUE(eval(std::string("return ") + call + " == s").asBool()) << call;
    }
}

TEST_F(LuaAdaptiveLayoutTest, PaddingsOfZeroKeepTheParentsEdges) {
    // Two arguments mean horizontal and vertical padding, four mean left, top, right and bottom.
    // The text '0' and false both count as zero here.
    run("p0 = s:pad(0) p1 = s:pad(10, 0) p2 = s:pad(1, 2, 3, 4) p3 = s:pad('0', false)");
    EXPECT_EQ(rect("p0"), (Rect{0, 0, 800, 600}));
    // A zero padding hands on the parent's own reactive values, which is why == holds between the
    // objects and not only between their numbers.
    EXPECT_TRUE(eval("return p0.left == s.left and p0.width == s.width and p0.scale == s.scale"
                     " and p0.contentHeight == s.contentHeight")
                    .asBool());
    EXPECT_EQ(rect("p1"), (Rect{10, 0, 790, 600}));
    EXPECT_TRUE(
        eval("return p1.top == s.top and p1.height == s.height and p1.left ~= s.left").asBool());
    // Right and bottom paddings are taken off the far edges: 800 - 3 = 797 and 600 - 4 = 596.
    EXPECT_EQ(rect("p2"), (Rect{1, 2, 797, 596}));
    EXPECT_TRUE(eval("return p3.left == s.left and p3.top == s.top").asBool());
    run("o = s:offset(5, 0)");
    EXPECT_EQ(rect("o"), (Rect{5, 0, 805, 600}));
    EXPECT_TRUE(eval("return o.top == s.top").asBool());
}

TEST_F(LuaAdaptiveLayoutTest, AlignAnchorPivotAndAspectPlaceTheirBlocks) {
    // The default alignment is the centre: (800 - 100) / 2 = 350 and (600 - 40) / 2 = 280.
    EXPECT_EQ(rect("s:align(100, 40)"), (Rect{350, 280, 450, 320}));
    EXPECT_EQ(rect("s:align(100, 40, 0, 1)"), (Rect{0, 560, 100, 600}));
    EXPECT_EQ(rect("s:pivot()"), (Rect{400, 300, 400, 300}));
    EXPECT_EQ(rect("s:pivot(1, 0)"), (Rect{800, 0, 800, 0}));
    // The block is placed so that its point at fractions 0.5 and 1 lies on (200, 100): left is 200
    // - 0.5 * 100 = 150 and top is 100 - 1 * 40 = 60.
    EXPECT_EQ(rect("s:anchor(100, 40, 200, 100, 0.5, 1)"), (Rect{150, 60, 250, 100}));
    // The largest square in 800 × 600 has sides of 600, and half of the 200 spare pixels go to its
    // left.
    EXPECT_EQ(rect("s:aspect(1, 1, 0.5, 0.5)"), (Rect{100, 0, 700, 600}));
    EXPECT_DOUBLE_EQ(number("s:aspect(1, 1, 0.5, 0.5).scale:render()"), 1);
    // Fitting also sets the scale, unlike aspect: the smaller of 800 / 2 and 600 / 2 is 300, so
    // two units fill 600 pixels.
    EXPECT_EQ(rect("s:fit(2, 2, 0, 0)"), (Rect{0, 0, 600, 600}));
    EXPECT_DOUBLE_EQ(number("s:fit(2, 2, 0, 0).scale:render()"), 300);
    EXPECT_DOUBLE_EQ(number("s:fit(2, 2, 0, 0).contentWidth:render()"), 2);
    run("sc = s:scaleContent(4)");
    EXPECT_EQ(rect("sc"), (Rect{0, 0, 800, 600}));
    EXPECT_DOUBLE_EQ(number("sc.scale:render()"), 4);
    EXPECT_DOUBLE_EQ(number("sc.contentWidth:render()"), 200);
}

TEST_F(LuaAdaptiveLayoutTest, FuseTakesTheNamedEdgesFromTheOtherBlock) {
    // The padded block spans 10, 20 to 770, 560. Only its left, bottom and scale are taken over,
    // top and right stay those of s, and the unknown name is ignored without an error.
    run("other = s:pad(10, 20, 30, 40):scaleContent(2)"
        " f = s:fuse(other, 'left', 'bottom', 'scale', 'bogus')");
    EXPECT_EQ(rect("f"), (Rect{10, 0, 800, 560}));
    EXPECT_DOUBLE_EQ(number("f.scale:render()"), 2);
    EXPECT_EQ(rect("s:fuse(other)"), (Rect{0, 0, 800, 600}));
}

TEST_F(LuaAdaptiveLayoutTest, DivideSharesTheBlockByWeight) {
    EXPECT_EQ(number("select('#', s:divide('left-to-right'))"), 0);
    // The weights add up to 4, so the 800 pixels split into 200, 400 and 200.
    run("a, b, c = s:divide('left-to-right', 1, 2, 1)");
    EXPECT_EQ(rect("a"), (Rect{0, 0, 200, 600}));
    EXPECT_EQ(rect("b"), (Rect{200, 0, 600, 600}));
    EXPECT_EQ(rect("c"), (Rect{600, 0, 800, 600}));
    // The first block lies at the bottom in this direction, although its global is called top. It
    // gets 1/3 of 600 at first, and 4/6, or 400 pixels, once the weight is 4.
    run("w = rx.CreateVariable(1) top, rest = s:divide('bottom-to-top', w, 2)");
    EXPECT_EQ(rect("top"), (Rect{0, 400, 800, 600}));
    run("w:setValue(4)");
    EXPECT_EQ(rect("top"), (Rect{0, 200, 800, 600}));
    EXPECT_EQ(rect("rest"), (Rect{0, 0, 800, 200}));
}

TEST_F(LuaAdaptiveLayoutTest, AFlexRowPacksFixedAndWeightedItems) {
    // Fixed sizes come off first: 800 - 100 - 20 leaves 680 for a total weight of 4, or 170 per
    // unit. So b is 170 wide and c is 20 + 3 * 170 = 530. The width of b depends on c, which is
    // packed after it.
    run("row = s:flex('left-to-right')"
        " a = row:pack({size = 100}) b = row:pack({weight = 1}) c = row:pack({weight = 3, size = "
        "20})");
    EXPECT_EQ(text("class(row)"), "FlexLayout");
    EXPECT_EQ(text("class(a)"), "ILayoutBlock");
    EXPECT_EQ(rect("a"), (Rect{0, 0, 100, 600}));
    EXPECT_EQ(rect("b"), (Rect{100, 0, 270, 600}));
    EXPECT_EQ(rect("c"), (Rect{270, 0, 800, 600}));
    EXPECT_TRUE(eval("return s.pack == nil and row.pack ~= nil and row.pad ~= nil").asBool());
}

TEST_F(LuaAdaptiveLayoutTest, VariableAndProxyBlocksFollowTheirTargets) {
    // The left edge is fetched only once. It must keep following the block through each later
    // setTarget.
    run("vb = layout.CreateVariableBlock(s:pad(10)) lw = vb.left");
    EXPECT_EQ(text("class(vb)"), "VariableBlock");
    EXPECT_DOUBLE_EQ(number("lw:render()"), 10);
    run("vb:setTarget(s:pad(30))");
    EXPECT_DOUBLE_EQ(number("lw:render()"), 30);
    run("vb:setTarget(nil)");
    // Adding 0 turns the edge of an empty block into a number, since arithmetic here reads the
    // missing value as 0.
    EXPECT_DOUBLE_EQ(number("(lw + 0):render()"), 0);
    // Creating the block with a number gives an empty block, while setTarget with a number raises
    // an error.
    EXPECT_TRUE(eval("return layout.CreateVariableBlock(5).left:render() == nil").asBool());

    run("holder = rx.CreateVariable(s:pad(5)) pb = layout.CreateProxyBlock(holder) pl = pb.left");
    EXPECT_EQ(text("class(pb)"), "ILayoutBlock");
    EXPECT_DOUBLE_EQ(number("pl:render()"), 5);
    run("holder:setValue(s:pad(7))");
    EXPECT_DOUBLE_EQ(number("pl:render()"), 7);
}

TEST_F(LuaAdaptiveLayoutTest, AnObserverOfABlockRunsOncePerResize) {
    // The observer is held in a global, because one that gets collected stops running. Its first
    // run happens on creation, so the count is already 1 before the resize.
    run("runs = 0 b = s:slice('left', 100) o = rx.CreateObserver(function() runs = runs + 1"
        " seen = b.width:render() + s.contentWidth:render() end)");
    resizeStage(1000, 500);
    // The resize changes both width and height, yet adds one run only. The observer then sees 100
    // + 1000 = 1100.
    EXPECT_EQ(number("runs"), 2);
    EXPECT_EQ(number("seen"), 1100);
}

}  // namespace
}  // namespace kestrel::adaptivetest
