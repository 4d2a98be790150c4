/*
 * Checks blocks derived from a parent block, both by number and by identity. Box reads the
 * computed edges, scale and content size, while comparing the returned values themselves shows
 * which ones a block passes on from its parent instead of making new ones. A Root is given as
 * left, top, right, bottom and scale; edges are in pixels, and a content size is the pixel size
 * divided by the scale. Numbers are compared exactly, so a new case needs results that doubles can
 * hold exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "adaptive/layout/AlignBlock.h"
#include "adaptive/layout/AspectBlock.h"
#include "adaptive/layout/BlockDivider.h"
#include "adaptive/layout/BlockFlowDirection.h"
#include "adaptive/layout/BlockSide.h"
#include "adaptive/layout/CustomBlock.h"
#include "adaptive/layout/DivisionBlock.h"
#include "adaptive/layout/FlexLayout.h"
#include "adaptive/layout/FuseBlock.h"
#include "adaptive/layout/LayoutRig.h"
#include "adaptive/layout/OffsetBlock.h"
#include "adaptive/layout/PadBlock.h"
#include "adaptive/layout/ScaleBlock.h"
#include "adaptive/layout/ScreenBlock.h"
#include "adaptive/layout/SliceBlock.h"
#include "error/Error.h"

namespace kestrel {
namespace {

using layout_test::Const;
using layout_test::Num;
using layout_test::Root;
using layout_test::Var;

// left, top, right, bottom, scale, content width, content height
std::vector<double> Box(ILayoutBlock& b) {
    // Pixel width and height are not in the list, so tests that care about them read them
    // separately.
    return {Num(b.getLeft()),         Num(b.getTop()),          Num(b.getRight()),
            Num(b.getBottom()),       Num(b.getContentScale()), Num(b.getContentWidth()),
            Num(b.getContentHeight())};
}

TEST(SliceBlockTest, ACutAndItsRestShareTheParent) {
    Root root(0, 0, 200, 100, 2);
    SliceBlock cut(root.block, SliceBlock::Cut, BlockSide::Left, Const(20));
    SliceBlock rest(root.block, SliceBlock::Rest, BlockSide::Left, Const(20));
    // The cut is 20 units at scale 2, so 40 pixels; the rest starts there and keeps 160 pixels, or
    // 80 units.
    EXPECT_EQ((std::vector<double>{0, 0, 40, 100, 2, 20, 50}), Box(cut));
    EXPECT_EQ(40, Num(cut.getWidth()));
    EXPECT_EQ((std::vector<double>{40, 0, 200, 100, 2, 80, 50}), Box(rest));
    EXPECT_EQ(160, Num(rest.getWidth()));
    // Equality here is of the value objects, not of their numbers: the edge that the cut leaves
    // alone is the parent's own.
    EXPECT_EQ(root.block->getLeft(), cut.getLeft());
    EXPECT_EQ(root.block->getHeight(), rest.getHeight());
}

TEST(PadBlockTest, OnlyTheSidesWithAPaddingGetNewValues) {
    Root root(0, 0, 200, 100, 2);
    // Only the left padding is given. Its 10 units move the left edge by 20 pixels, which leaves
    // 180 pixels or 90 units of width.
    PadBlock pad(root.block, Const(10), nullptr, nullptr, nullptr);
    EXPECT_EQ((std::vector<double>{20, 0, 200, 100, 2, 90, 50}), Box(pad));
    EXPECT_EQ(180, Num(pad.getWidth()));
    EXPECT_EQ(root.block->getTop(), pad.getTop());
    EXPECT_EQ(root.block->getBottom(), pad.getBottom());
    EXPECT_EQ(root.block->getHeight(), pad.getHeight());
    EXPECT_EQ(root.block->getContentHeight(), pad.getContentHeight());
    EXPECT_EQ(root.block->getRight(), pad.getRight());
}

TEST(OffsetBlockTest, AnAbsentOffsetKeepsThatAxisTheParents) {
    Root root(0, 0, 200, 100, 2);
    // An offset of -5 units at scale 2 moves both the left and the right edge by -10 pixels. The
    // width does not change, so it can stay the parent's value.
    OffsetBlock offset(root.block, Const(-5), nullptr);
    EXPECT_EQ((std::vector<double>{-10, 0, 190, 100, 2, 100, 50}), Box(offset));
    EXPECT_EQ(root.block->getTop(), offset.getTop());
    EXPECT_EQ(root.block->getWidth(), offset.getWidth());
}

TEST(AlignBlockTest, TheAlignmentIsTheShareOfFreeSpaceBeforeTheBlock) {
    Root root(0, 0, 800, 400, 1);
    const struct {
        double align;
        // The free width is 800 - 200 = 600. A share of 0.5 puts 300 of it before the block, which
        // then spans 300 to 500. Vertically 300 pixels are free, and the fixed share of 0.5 puts
        // the top at 150.
        double left, right;
    } cases[] = {{0, 0, 200}, {0.5, 300, 500}, {1, 600, 800}};
    for (const auto& c : cases) {
        AlignBlock block(root.block, Const(200), Const(100), Const(c.align), Const(0.5));
        EXPECT_EQ((std::vector<double>{c.left, 150, c.right, 250, 1, 200, 100}), Box(block))
            << c.align;
        EXPECT_EQ(600, Num(block.getXFreeSpace()));
    }
    // With no size the whole parent is free space, so the block becomes a point at the parent's
    // center.
    AlignBlock pivot(root.block, Const(0), Const(0), RXConstant::Half, RXConstant::Half);
    EXPECT_EQ((std::vector<double>{400, 200, 400, 200, 1, 0, 0}), Box(pivot));
    AlignBlock unaligned(root.block, Const(200), Const(100), nullptr, nullptr);
    EXPECT_EQ((std::vector<double>{0, 0, 200, 100, 1, 200, 100}), Box(unaligned))
        << "an absent alignment counts as 0";
}

TEST(AspectBlockTest, FitAndAspectGiveOneRectangleAtDifferentScales) {
    Root root(0, 0, 180, 180, 2);  // 90 x 90 design units
    AspectBlock aspect(root.block, Const(16), Const(9), Const(0.5), Const(0.5), false);
    AspectBlock fit(root.block, Const(16), Const(9), Const(0.5), Const(0.5), true);
    // The tighter axis decides: 90 / 16 = 5.625 is less than 90 / 9 = 10. The height is then 9 *
    // 5.625 = 50.625 units or 101.25 pixels, and half of the remaining 78.75 pixels gives the top
    // of 39.375.
    EXPECT_EQ(5.625, Num(aspect.getMultiplier()));
    EXPECT_EQ((std::vector<double>{0, 39.375, 180, 140.625, 2, 90, 50.625}), Box(aspect));
    // With the last argument true, the multiplier goes into the scale, 2 * 5.625 = 11.25, so the
    // content measures exactly 16 by 9 inside the same edges.
    EXPECT_EQ((std::vector<double>{0, 39.375, 180, 140.625, 11.25, 16, 9}), Box(fit));
    EXPECT_EQ(101.25, Num(fit.getHeight()));
}

TEST(ScaleBlockTest, ScalesTheContentAndKeepsTheParentsEdges) {
    Root root(0, 0, 200, 100, 2);
    // The factor multiplies the parent's scale, 2 * 2 = 4, so the same 200 by 100 pixels hold 50
    // by 25 units.
    ScaleBlock scale(root.block, Const(2));
    EXPECT_EQ((std::vector<double>{0, 0, 200, 100, 4, 50, 25}), Box(scale));
    for (const auto property :
         {ILayoutBlock::Left, ILayoutBlock::Top, ILayoutBlock::Right, ILayoutBlock::Bottom,
          ILayoutBlock::Width, ILayoutBlock::Height, ILayoutBlock::RCS})
        EXPECT_EQ(root.block->getProperty(property), scale.getProperty(property)) << property;
}

TEST(FuseBlockTest, TakesTheMaskedEdgesFromTheOtherBlock) {
    Root parent(0, 0, 200, 100, 2), other(50, 10, 150, 90, 4);
    // Sizes follow from the fused edges and scale and are not taken from either block. With the
    // left edge alone, 50 to 200 is 150 pixels, or 75 units at scale 2. With both side edges and
    // the scale, 50 to 150 is 100 pixels, or 25 units at scale 4.
    const struct {
        int32_t mask;
        std::vector<double> box;
        double width, height;
    } cases[] = {
        {FuseBlock::LeftBit, {50, 0, 200, 100, 2, 75, 50}, 150, 100},
        {FuseBlock::LeftBit | FuseBlock::RightBit, {50, 0, 150, 100, 2, 50, 50}, 100, 100},
        {FuseBlock::LeftBit | FuseBlock::RightBit | FuseBlock::ScaleBit,
         {50, 0, 150, 100, 4, 25, 25},
         100,
         100},
        {FuseBlock::ScaleBit, {0, 0, 200, 100, 4, 50, 25}, 200, 100},
        {FuseBlock::BottomBit, {0, 0, 200, 90, 2, 100, 45}, 200, 90},
    };
    for (const auto& c : cases) {
        FuseBlock fuse(parent.block, other.block, c.mask);
        EXPECT_EQ(c.box, Box(fuse)) << c.mask;
        EXPECT_EQ(c.width, Num(fuse.getWidth())) << c.mask;
        EXPECT_EQ(c.height, Num(fuse.getHeight())) << c.mask;
        // RCS stays the parent's for each mask tried, even when the scale comes from the other
        // block.
        EXPECT_EQ(parent.block->getRCS(), fuse.getRCS());
    }
    FuseBlock left(parent.block, other.block, FuseBlock::LeftBit);
    EXPECT_EQ(other.block->getLeft(), left.getLeft());
}

TEST(BlockDividerTest, EachBlockFollowsTheTotalOfEveryWeightAdded) {
    Root root(0, 0, 800, 100, 1);
    BlockDivider divider(root.block, BlockFlowDirection::LeftToRight);
    std::vector<std::shared_ptr<DivisionBlock>> parts;
    for (const double w : {1, 1, 2})
        parts.push_back(divider.addBlock(Const(w)));
    // Reads the edges anew at each call, as fractions of the parent's 800 pixels, so the same
    // blocks can be compared before and after a weight is added.
    const auto spans = [&] {
        std::vector<double> out;
        for (const auto& p : parts) {
            out.push_back(Num(p->getLeft()) / 800);
            out.push_back(Num(p->getRight()) / 800);
        }
        return out;
    };
    // The weights 1, 1 and 2 add up to 4, so the parts end at 1/4, 2/4 and 4/4.
    EXPECT_EQ((std::vector<double>{0, 0.25, 0.25, 0.5, 0.5, 1}), spans());
    EXPECT_EQ(200, Num(parts[0]->getWidth()));
    // The total becomes 8, and the blocks already handed out shrink with it: the first goes from
    // 200 to 100 pixels.
    parts.push_back(divider.addBlock(Const(4)));
    EXPECT_EQ((std::vector<double>{0, 0.125, 0.125, 0.25, 0.25, 0.5, 0.5, 1}), spans());
    EXPECT_EQ(100, Num(parts[0]->getWidth()));
    EXPECT_EQ(100, Num(parts[0]->getContentWidth()));
}

TEST(BlockDividerTest, ReversedDirectionsStartAtTheFarEdge) {
    Root root(0, 0, 100, 400, 1);
    BlockDivider divider(root.block, BlockFlowDirection::BottomToTop);
    const auto first = divider.addBlock(Const(1));
    const auto second = divider.addBlock(Const(3));
    // One share of four is 100 pixels, taken from the bottom edge upward; the second block fills
    // the 300 pixels above it.
    EXPECT_EQ((std::vector<double>{0, 300, 100, 400, 1, 100, 100}), Box(*first));
    EXPECT_EQ((std::vector<double>{0, 0, 100, 300, 1, 100, 300}), Box(*second));
}

TEST(BlockDividerTest, WeightsThatAreAllZeroGiveNaNButTheFirstStart) {
    Root root(0, 0, 800, 100, 1);
    BlockDivider divider(root.block, BlockFlowDirection::LeftToRight);
    const auto first = divider.addBlock(Var(0));
    const auto second = divider.addBlock(Var(0));
    EXPECT_EQ(0, Num(first->getLeft()));
    // Zero divided by a zero total is NaN, which spreads to each position and size derived from
    // it. The check uses isnan because NaN does not equal itself.
    for (const RXValuePtr& v : {first->getRight(), first->getWidth(), first->getContentWidth(),
                                second->getLeft(), second->getRight(), second->getWidth()})
        EXPECT_TRUE(std::isnan(Num(v)));
    // Across the flow no weight takes part, so the height stays usable.
    EXPECT_EQ(100, Num(second->getHeight()));
}

TEST(DerivedBlockTest, AMissingBlockIsRefusedWhenMade) {
    Root root(0, 0, 100, 100, 1);
    const struct {
        const char* what;
        std::function<void()> make;
        const char* message;
    } cases[] = {
        {"custom", [] { CustomBlock block(nullptr); }, "a derived block needs a parent block"},
        {"flex", [] { FlexLayout block(nullptr, BlockFlowDirection::LeftToRight); },
         "a derived block needs a parent block"},
        {"divider", [] { BlockDivider divider(nullptr, BlockFlowDirection::TopToBottom); },
         "a derived block needs a parent block"},
        {"fuse", [&] { FuseBlock block(root.block, nullptr, FuseBlock::LeftBit); },
         "a fuse block needs another block"},
        {"screen", [] { ScreenBlock block(nullptr, [] { return 1.0; }); },
         "a screen block needs a scene"},
    };
    for (const auto& c : cases) {
        try {
            c.make();
            // Reached only when the constructor did not raise. ADD_FAILURE records that and goes
            // on, so the remaining cases still run.
            ADD_FAILURE() << c.what;
        } catch (const Error& e) {
            EXPECT_STREQ(c.message, e.what()) << c.what;
        }
    }
}

}  // namespace
}  // namespace kestrel
