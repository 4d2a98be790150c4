/*
 * Checks how a layout divides its parent's length along the flow: fixed sizes come off first, and
 * the rest is shared by weight. pack takes a weight and then a fixed size in design units; one of
 * them may be absent. While the weights add up to zero the layout is only as long as its items,
 * otherwise it spans the parent. Items follow later packs and weight changes, so tests read the
 * same items again after each step.
 */
#include "adaptive/layout/FlexLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "adaptive/layout/BlockFlowDirection.h"
#include "adaptive/layout/FlexLayoutBlock.h"
#include "adaptive/layout/LayoutRig.h"
#include "error/Error.h"

namespace kestrel {
namespace {

using layout_test::Const;
using layout_test::Counter;
using layout_test::Num;
using layout_test::Root;
using layout_test::Var;

// The edges are in pixels but the content width is in design units, so at scale 2 a span from 0 to
// 200 has content 100.
struct Span {
    double low, high, content;
    bool operator==(const Span&) const = default;
};

// Lets gtest print readable spans when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Span& s) {
    return out << s.low << "-" << s.high << " (" << s.content << ")";
}

Span Horizontal(ILayoutBlock& b) {
    return {Num(b.getLeft()), Num(b.getRight()), Num(b.getContentWidth())};
}

TEST(FlexLayoutTest, SharesTheFreeSpaceByWeightAfterTheFixedSizes) {
    Root root(0, 0, 1000, 50, 2);
    FlexLayout layout(root.block, BlockFlowDirection::LeftToRight);
    const auto first = layout.pack(nullptr, Const(100));
    const auto second = layout.pack(Const(1), nullptr);
    const auto third = layout.pack(Const(3), nullptr);
    EXPECT_EQ(4, Num(layout.getWeights()));
    // The fixed 100 units take 200 of the 1000 pixels at scale 2, leaving 800. One weight of four
    // gets 200 pixels and three get 600.
    EXPECT_EQ(800, Num(layout.getFreeSize()));
    EXPECT_EQ(400, Num(layout.getFreeContentSize()));
    EXPECT_EQ((Span{0, 200, 100}), Horizontal(*first));
    EXPECT_EQ((Span{200, 400, 100}), Horizontal(*second));
    EXPECT_EQ((Span{400, 1000, 300}), Horizontal(*third));
    // The layout's own content width counts only the fixed sizes, here 100, even though weighted
    // items stretch it over the parent's 1000 pixels.
    EXPECT_EQ((Span{0, 1000, 100}), Horizontal(layout));
    EXPECT_EQ(1000, Num(layout.getWidth()));
    EXPECT_EQ(root.block->getTop(), third->getTop()) << "across the flow the parent's own";
    EXPECT_EQ(root.block->getContentScale(), layout.getContentScale());
    EXPECT_EQ(root.block->getRCS(), first->getRCS());
}

TEST(FlexLayoutTest, AnUnweightedRowIsAsLongAsItsItemsAtTheStartEdge) {
    Root root(0, 0, 1000, 50, 2);
    FlexLayout layout(root.block, BlockFlowDirection::RightToLeft);
    const auto first = layout.pack(nullptr, Const(100));
    const auto second = layout.pack(nullptr, Const(50));
    // The items take 150 units, or 300 pixels. With no weight to claim the other 700, the row ends
    // where its items end, and the flow places the first item against the right edge.
    EXPECT_EQ(700, Num(layout.getFreeSize()));
    EXPECT_EQ((Span{700, 1000, 150}), Horizontal(layout));
    EXPECT_EQ(300, Num(layout.getWidth()));
    EXPECT_EQ((Span{800, 1000, 100}), Horizontal(*first));
    EXPECT_EQ((Span{700, 800, 50}), Horizontal(*second));
}

TEST(FlexLayoutTest, AnEmptyLayoutHasNoLengthAtItsStartEdge) {
    Root root(10, 20, 110, 220, 1);
    // Both edges along the flow fall on the parent's edge where the flow starts, such as 110 for
    // right to left, while the other axis keeps the parent's full extent.
    const struct {
        const BlockFlowDirection& direction;
        std::vector<double> edges;  // left, top, right, bottom, content width, content height
    } cases[] = {{BlockFlowDirection::LeftToRight, {10, 20, 10, 220, 0, 200}},
                 {BlockFlowDirection::RightToLeft, {110, 20, 110, 220, 0, 200}},
                 {BlockFlowDirection::TopToBottom, {10, 20, 110, 20, 100, 0}},
                 {BlockFlowDirection::BottomToTop, {10, 220, 110, 220, 100, 0}}};
    for (const auto& c : cases) {
        FlexLayout layout(root.block, c.direction);
        EXPECT_EQ(c.edges, (std::vector<double>{Num(layout.getLeft()), Num(layout.getTop()),
                                                Num(layout.getRight()), Num(layout.getBottom()),
                                                Num(layout.getContentWidth()),
                                                Num(layout.getContentHeight())}))
            << c.direction.id();
    }
}

TEST(FlexLayoutTest, PackingWithoutWeightOrSizeIsRefusedAndChangesNothing) {
    Root root(0, 0, 100, 100, 1);
    FlexLayout layout(root.block, BlockFlowDirection::TopToBottom);
    layout.pack(Const(1), nullptr);
    try {
        layout.pack(nullptr, nullptr);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ("required weight or size", e.what());
        EXPECT_EQ("ArgumentError", e.kind());
    }
    // The refused call must leave no item and no weight behind: the one item packed before it
    // still fills all 100 pixels.
    EXPECT_EQ(1u, layout.items().size());
    EXPECT_EQ(1, Num(layout.getWeights()));
    EXPECT_EQ(100, Num(layout.items()[0]->getHeight()));
}

// A weight fraction over a zero sum is 0: the weighted items keep their fixed sizes, and the
// first non-zero weight switches the layout to the parent's whole extent.
TEST(FlexLayoutTest, ZeroWeightsKeepFixedSizesUntilAWeightTurnsNonZero) {
    Root root(0, 0, 1000, 50, 1);
    FlexLayout layout(root.block, BlockFlowDirection::LeftToRight);
    const auto w1 = Var(0), w2 = Var(0);
    const auto first = layout.pack(w1, Const(100));
    const auto second = layout.pack(w2, nullptr);
    const auto third = layout.pack(nullptr, Const(50));
    EXPECT_EQ((Span{0, 100, 100}), Horizontal(*first));
    EXPECT_EQ((Span{100, 100, 0}), Horizontal(*second));
    EXPECT_EQ((Span{100, 150, 50}), Horizontal(*third));
    EXPECT_EQ((Span{0, 150, 150}), Horizontal(layout));

    w2->setValue(2);
    // The free space is 1000 - 150 = 850. The second item holds the whole weight sum, so it takes
    // all of it, and the first, still at weight zero, keeps its 100.
    EXPECT_EQ((Span{0, 100, 100}), Horizontal(*first));
    EXPECT_EQ((Span{100, 950, 850}), Horizontal(*second));
    EXPECT_EQ((Span{950, 1000, 50}), Horizontal(*third));
    EXPECT_EQ((Span{0, 1000, 150}), Horizontal(layout));

    w1->setValue(2);
    // Now each item holds half of the sum and gets 425. An item with both a size and a weight adds
    // the two: 100 + 425 = 525.
    EXPECT_EQ((Span{0, 525, 525}), Horizontal(*first));
    EXPECT_EQ((Span{525, 950, 425}), Horizontal(*second));
}

TEST(FlexLayoutTest, FixedSizesBeyondTheParentGiveWeightedItemsNegativeSizes) {
    Root root(0, 0, 100, 50, 1);
    FlexLayout layout(root.block, BlockFlowDirection::LeftToRight);
    const auto fixed = layout.pack(nullptr, Const(150));
    const auto weighted = layout.pack(Const(1), nullptr);
    EXPECT_EQ(-50, Num(layout.getFreeSize()));
    // The single weight receives the whole -50, so the item's right edge at 100 lies left of its
    // left edge at 150. The layout still ends at the parent's edge because its weight sum is not
    // zero.
    EXPECT_EQ((Span{150, 100, -50}), Horizontal(*weighted));
    EXPECT_EQ((Span{0, 100, 150}), Horizontal(layout));
}

TEST(FlexLayoutTest, AChangeLateInTheRowLeavesEarlierItemsAlone) {
    Root root(0, 0, 1000, 50, 1);
    FlexLayout layout(root.block, BlockFlowDirection::LeftToRight);
    const auto size = Var(30);
    const auto first = layout.pack(nullptr, Const(100));
    const auto second = layout.pack(nullptr, size);
    const auto third = layout.pack(nullptr, Const(10));
    Num(first->getRight());
    Num(third->getRight());
    Counter earlier, later;
    first->getRight()->listen(&earlier);
    third->getRight()->listen(&later);

    size->setValue(60);
    // The first item's right edge depends only on its own size, so its listener hears nothing. The
    // third starts where the second ends, so it is told once and moves from 130 to 160.
    EXPECT_EQ(0, earlier.told);
    EXPECT_EQ(1, later.told);
    EXPECT_EQ((Span{160, 170, 10}), Horizontal(*third));
    EXPECT_EQ(170, Num(layout.getRight()));
}

// Each item holds the one packed before it; a long row must not be freed by recursion.
TEST(FlexLayoutTest, ALongRowIsFreedWithoutRecursion) {
    Root root(0, 0, 1000, 50, 1);
    auto layout = std::make_shared<FlexLayout>(root.block, BlockFlowDirection::LeftToRight);
    // One size value serves the whole row, so the expected length is simply the number of items.
    const RXValuePtr size = Const(1);
    for (int i = 0; i < 200000; ++i)
        layout->pack(nullptr, size);
    EXPECT_EQ(200000, Num(layout->getContentWidth()));
    // No check follows, because the release is itself the test: freeing the items one inside
    // another at this depth could exhaust the stack.
    layout.reset();
}

}  // namespace
}  // namespace kestrel
