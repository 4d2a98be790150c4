/*
 * Rebuilds recorded layout trees and compares nine properties of each recorded node with stored
 * numbers, first as built and then after each change. Tree makes the variables first and the
 * blocks after them in recorded order, because a node names its parent and its arguments by index.
 * Changes act on the same tree one after another, so a snapshot also depends on the changes before
 * it. The comparison is exact, so a formula that rounds differently fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "adaptive/layout/AlignBlock.h"
#include "adaptive/layout/AnchorBlock.h"
#include "adaptive/layout/AspectBlock.h"
#include "adaptive/layout/BlockDivider.h"
#include "adaptive/layout/BlockFlowDirection.h"
#include "adaptive/layout/BlockSide.h"
#include "adaptive/layout/DivisionBlock.h"
#include "adaptive/layout/FlexLayout.h"
#include "adaptive/layout/FlexLayoutBlock.h"
#include "adaptive/layout/FuseBlock.h"
#include "adaptive/layout/LayoutGolden.h"
#include "adaptive/layout/LayoutRig.h"
#include "adaptive/layout/OffsetBlock.h"
#include "adaptive/layout/PadBlock.h"
#include "adaptive/layout/ScaleBlock.h"
#include "adaptive/layout/SliceBlock.h"

namespace kestrel {
namespace {

using layout_test::Num;
namespace golden = layout_golden;

// Indexed by the remainder of a slice node's mode, so this order is part of the format of the
// recorded cases.
const BlockSide* const Sides[] = {&BlockSide::Left, &BlockSide::Top, &BlockSide::Right,
                                  &BlockSide::Bottom};
// Indexed directly by the mode of divide and flex nodes; reordering it would turn the recorded
// trees around.
const BlockFlowDirection* const Directions[] = {
    &BlockFlowDirection::LeftToRight, &BlockFlowDirection::RightToLeft,
    &BlockFlowDirection::TopToBottom, &BlockFlowDirection::BottomToTop};
// The order of the golden rows.
const ILayoutBlock::Property Properties[] = {
    ILayoutBlock::Left,         ILayoutBlock::Top,          ILayoutBlock::Right,
    ILayoutBlock::Bottom,       ILayoutBlock::Width,        ILayoutBlock::Height,
    ILayoutBlock::ContentScale, ILayoutBlock::ContentWidth, ILayoutBlock::ContentHeight};
// Runs parallel to Properties and serves the failure messages only.
const char* const PropertyNames[] = {"left",   "top",   "right",        "bottom",       "width",
                                     "height", "scale", "contentWidth", "contentHeight"};

// The blocks of one golden tree, made as the scripts would make them.
struct Tree {
    // The variables must exist before the first node is made, since make() looks its arguments up
    // in them.
    explicit Tree(const golden::Case& c) : root(c.left, c.top, c.right, c.bottom, c.scale) {
        for (const double value : c.variables)
            variables.push_back(layout_test::Var(value));
        // A block is appended before the next node is made, so parent and other can only name
        // earlier nodes; at() throws on a forward index.
        for (const golden::Node& node : c.nodes)
            blocks.push_back(make(node));
    }

    // A negative index stands for an argument left out and gives a null pointer: with vars {2,
    // -1}, the first argument is variables[2] and the second is null.
    RXValuePtr arg(const golden::Node& node, size_t i) const {
        const int index = node.vars.at(i);
        return index < 0 ? nullptr : variables.at(static_cast<size_t>(index));
    }

    // The root kind is answered before the parent lookup, because blocks is still empty when the
    // first node is made.
    LayoutBlockPtr make(const golden::Node& n) {
        if (n.kind == golden::Root)
            return root.block;
        const LayoutBlockPtr& parent = blocks.at(static_cast<size_t>(n.parent));
        switch (n.kind) {
            // The mode packs two choices, type times four plus side: mode 6 gives type 1 and
            // Sides[2], the right side.
            case golden::Slice:
                return std::make_shared<SliceBlock>(parent, SliceBlock::Type(n.mode / 4),
                                                    *Sides[n.mode % 4], arg(n, 0));
            case golden::Pad:
                return std::make_shared<PadBlock>(parent, arg(n, 0), arg(n, 1), arg(n, 2),
                                                  arg(n, 3));
            case golden::Offset:
                return std::make_shared<OffsetBlock>(parent, arg(n, 0), arg(n, 1));
            case golden::Anchor:
                return std::make_shared<AnchorBlock>(parent, arg(n, 0), arg(n, 1), arg(n, 2),
                                                     arg(n, 3), arg(n, 4), arg(n, 5));
            case golden::Align:
                return std::make_shared<AlignBlock>(parent, arg(n, 0), arg(n, 1), arg(n, 2),
                                                    arg(n, 3));
            case golden::Aspect:
                return std::make_shared<AspectBlock>(parent, arg(n, 0), arg(n, 1), arg(n, 2),
                                                     arg(n, 3), n.mode == 1);
            case golden::Scale:
                return std::make_shared<ScaleBlock>(parent, arg(n, 0));
            case golden::Fuse:
                return std::make_shared<FuseBlock>(parent, blocks.at(static_cast<size_t>(n.other)),
                                                   n.mode);
            // Here other is not a block index but half of the divider's key. Nodes with equal
            // parent and other share one divider, whose direction comes from the first of them;
            // the mode of later ones is not read.
            case golden::Divide: {
                auto& divider = dividers[{n.parent, n.other}];
                if (!divider)
                    divider = std::make_unique<BlockDivider>(parent, *Directions[n.mode]);
                return divider->addBlock(arg(n, 0));
            }
            case golden::Flex:
                return std::make_shared<FlexLayout>(parent, *Directions[n.mode]);
            // The cast is unchecked, so the parent of an item must be a flex node.
            case golden::Item:
                return std::static_pointer_cast<FlexLayout>(parent)->pack(arg(n, 0), arg(n, 1));
            default:
                ADD_FAILURE() << "unknown node kind " << n.kind;
                return nullptr;
        }
    }

    // Targets -1 to -5 are the root's left, top, right, bottom and scale; from 0 up they index the
    // variables. A change of (-3, 200) moves the root's right edge to 200.
    void change(int target, double value) {
        switch (target) {
            case -1:
                return root.block->setLeft(value);
            case -2:
                return root.block->setTop(value);
            case -3:
                return root.block->setRight(value);
            case -4:
                return root.block->setBottom(value);
            case -5:
                return root.block->setScale(value);
            default:
                variables.at(static_cast<size_t>(target))->setValue(value);
        }
    }

    // Declared first, so it is built before the constructor body needs it and destroyed after the
    // containers below.
    layout_test::Root root;
    std::vector<std::shared_ptr<RXVariable>> variables;
    std::vector<LayoutBlockPtr> blocks;
    std::map<std::pair<int, int>, std::unique_ptr<BlockDivider>> dividers;
};

// Rows follow the node order and columns the order of Properties. Reading through getValue() also
// leaves derived values cached, so the next snapshot shows whether a change invalidated them.
void ExpectSnapshot(Tree& tree, const std::vector<std::vector<double>>& expected,
                    const std::string& where) {
    for (size_t node = 0; node < expected.size(); ++node)
        for (size_t p = 0; p < std::size(Properties); ++p) {
            const double want = expected[node][p];
            const double got = Num(tree.blocks[node]->getProperty(Properties[p]));
            // NaN is unequal to itself, so an expected NaN needs its own check.
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got))
                    << where << ", node " << node << " " << PropertyNames[p] << ": " << got;
            else
                EXPECT_EQ(want, got) << where << ", node " << node << " " << PropertyNames[p];
        }
}

// Snapshot 0 is the tree as built and snapshot k + 1 follows change k, so a case with three
// changes needs four snapshots; at() throws if one is lacking.
TEST(LayoutGoldenTest, EveryBlockOfRandomTreesFollowsItsFormulasThroughChanges) {
    for (const golden::Case& c : golden::Cases) {
        Tree tree(c);
        ExpectSnapshot(tree, c.snapshots.at(0), std::string(c.name) + " as built");
        for (size_t k = 0; k < c.changes.size(); ++k) {
            tree.change(c.changes[k].first, c.changes[k].second);
            ExpectSnapshot(tree, c.snapshots.at(k + 1),
                           std::string(c.name) + " after change " + std::to_string(k));
        }
        // Compares the value objects, not what they hold: the blocks hand on the root's own
        // reference object, also after the changes.
        for (const LayoutBlockPtr& block : tree.blocks)
            EXPECT_EQ(tree.root.block->getRCS(), block->getRCS()) << c.name;
    }
}

}  // namespace
}  // namespace kestrel
