/*
 * Exercises the blocks that bring geometry into a layout: edges set by hand, a target that can be
 * swapped, a block held in a reactive value, an owner node with two size values, and a scene.
 * Edges reads a block's geometry into one vector for comparison, while listeners record who is
 * told of a change. A derived value tells its listeners only after it has been read, so the tests
 * read before they expect a notification. The lookups of sides and flow directions by id are
 * checked here as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adaptive/layout/BlockFlowDirection.h"
#include "adaptive/layout/BlockSide.h"
#include "adaptive/layout/CustomBlock.h"
#include "adaptive/layout/DisplayNodeValue.h"
#include "adaptive/layout/LayoutRig.h"
#include "adaptive/layout/ProxyBlock.h"
#include "adaptive/layout/ScreenBlock.h"
#include "adaptive/layout/VariableBlock.h"
#include "adaptive/layout/WidgetRootBlock.h"
#include "adaptive/layout/details/RXBlockGetProperty.h"
#include "display/scene/Scene.h"
#include "error/Error.h"

namespace kestrel {
namespace {

using layout_test::Counter;
using layout_test::Num;
using layout_test::Root;

// Fixes the order of the expected vectors: four edges, size, scale, content size. In {10, 20, 50,
// 60, 40, 40, 2, 20, 20} the width is 50 - 10 = 40 and the content width 40 / 2 = 20.
std::vector<double> Edges(ILayoutBlock& b) {
    return {Num(b.getLeft()),         Num(b.getTop()),          Num(b.getRight()),
            Num(b.getBottom()),       Num(b.getWidth()),        Num(b.getHeight()),
            Num(b.getContentScale()), Num(b.getContentWidth()), Num(b.getContentHeight())};
}

// The scale leaves the edges and the size alone: at scale 2 the width stays 1 and the content
// width becomes 1 / 2 = 0.5.
TEST(FixedBlockTest, StartsAsTheUnitSquareAndItsScaleDividesOnlyTheContentSize) {
    const DisplayObjectRef node = DisplayObject::Make();
    FixedBlock block(node.get());
    EXPECT_EQ((std::vector<double>{0, 0, 1, 1, 1, 1, 1, 1, 1}), Edges(block));
    EXPECT_EQ(node.get(), DisplayNodeValue::NodeOf(block.getRCS()->getValue()));
    // One reference is the local handle, the other belongs to the block.
    EXPECT_EQ(2, node->refs()) << "the block holds its reference object";

    block.setScale(2);
    EXPECT_EQ((std::vector<double>{0, 0, 1, 1, 1, 1, 2, 0.5, 0.5}), Edges(block));
    EXPECT_EQ(block.getContentWidth(), block.getContentWidth()) << "one value object per call";
}

TEST(FixedBlockTest, AnEqualValueTellsNobody) {
    Root root(0, 0, 100, 50, 1);
    Counter counter;
    // Connects the width to the edges it is computed from; unread, it would listen to nothing and
    // the counter would stay at 0 for the wrong reason.
    Num(root.block->getWidth());
    root.block->getWidth()->listen(&counter);
    root.block->setRight(100);
    EXPECT_EQ(0, counter.told);
    root.block->setRight(120);
    EXPECT_EQ(1, counter.told);
    EXPECT_EQ(120, Num(root.block->getWidth()));
}

// Compares pointers, not numbers: a property that is not overridden is handed through without a
// wrapper, so it costs no further value in the chain.
TEST(CustomBlockTest, WithoutOverridesEveryPropertyIsTheParentsOwnObject) {
    Root root(1, 2, 3, 4, 5);
    CustomBlock block(root.block);
    for (int32_t p = 0; p < ILayoutBlock::PropertyCount; ++p)
        EXPECT_EQ(root.block->getProperty(p), block.getProperty(p)) << "property " << p;
}

// Both ways in check the code themselves: RXBlockGetProperty raises in its constructor, before
// anything is read, and getProperty raises at the call.
TEST(LayoutBlockTest, PropertyCodesOutsideTheirRangeAreRefused) {
    Root root(0, 0, 1, 1, 1);
    const RXValuePtr holder = std::make_shared<RXConstant>(Value(root.block));
    for (const int32_t code : {-1, 10}) {
        try {
            std::make_shared<RXBlockGetProperty>(holder, code);
            ADD_FAILURE() << code;
        } catch (const Error& e) {
            EXPECT_STREQ("invalid property index", e.what());
        }
        EXPECT_THROW(root.block->getProperty(code), Error);
    }
}

// Width is read and listened to before left, yet left is told first, so the order comes from the
// properties and not from the listeners. The properties not yet asked for have no proxy and take
// no part.
TEST(VariableBlockTest, RetargetingTellsEachMadeProxyOnceInPropertyOrder) {
    Root a(0, 0, 100, 100, 1), b(10, 20, 50, 60, 2);
    VariableBlock block(a.block);
    std::vector<std::string> told;
    struct Named : IRXListener {
        Named(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
        void onValueInvalidated(IRXValue*, RXChain&) override { log.push_back(name); }
        std::vector<std::string>& log;
        std::string name;
    } width(told, "width"), left(told, "left");
    // Read before listening: a proxy tells only while its value is valid.
    EXPECT_EQ(100, Num(block.getWidth()));
    EXPECT_EQ(0, Num(block.getLeft()));
    block.getWidth()->listen(&width);
    block.getLeft()->listen(&left);

    block.setTarget(b.block);
    EXPECT_EQ((std::vector<std::string>{"left", "width"}), told);
    EXPECT_EQ((std::vector<double>{10, 20, 50, 60, 40, 40, 2, 20, 20}), Edges(block))
        << "proxies made after the retarget follow the new target too";

    // Both proxies have to be valid here, or their silence would prove nothing about setting the
    // same target again.
    Num(block.getWidth());
    Num(block.getLeft());
    block.setTarget(b.block);
    EXPECT_EQ(2u, told.size()) << "the same target tells nobody";
}

// A missing target reads as null instead of raising, also through a property that had a number
// before: the width is 25 - 5 = 20 while the target is set and null once it is cleared.
TEST(VariableBlockTest, WithoutATargetEveryPropertyIsNull) {
    VariableBlock block;
    EXPECT_TRUE(block.getLeft()->getValue().isNull());
    EXPECT_TRUE(block.getRCS()->getValue().isNull());
    Root a(5, 0, 25, 10, 1);
    block.setTarget(a.block);
    EXPECT_EQ(20, Num(block.getWidth()));
    block.setTarget(nullptr);
    EXPECT_TRUE(block.getWidth()->getValue().isNull());
    // Clearing a block that has no target must pass without an error.
    block.setTarget(nullptr);
}

// Two kinds of change have to arrive: the holder getting another block, and an edge moving on the
// block it holds.
TEST(ProxyBlockTest, FollowsTheBlockItsValueHolds) {
    Root a(0, 0, 100, 100, 1), b(10, 20, 50, 60, 2);
    const auto holder = std::make_shared<RXVariable>(Value(a.block));
    ProxyBlock block(holder);
    // This read makes the proxy depend on the holder, so that replacing the held block can reach
    // the counter.
    EXPECT_EQ(100, Num(block.getRight()));
    Counter counter;
    block.getRight()->listen(&counter);

    holder->setValue(Value(b.block));
    EXPECT_EQ(1, counter.told);
    EXPECT_EQ((std::vector<double>{10, 20, 50, 60, 40, 40, 2, 20, 20}), Edges(block));
    b.block->setRight(70);
    EXPECT_EQ(70, Num(block.getRight())) << "a change of the held block's edge reaches it";
    EXPECT_EQ(b.block->getRCS()->getValue(), block.getRCS()->getValue());
}

// Unlike a VariableBlock without a target, a proxy whose value holds no block is an error. It
// shows up at the read; building the proxy and changing the holder both pass. The last held value
// is an object, but not a layout block.
TEST(ProxyBlockTest, AValueHoldingNoBlockRaisesWhenRead) {
    const auto holder = std::make_shared<RXVariable>(Value(nullptr));
    ProxyBlock block(holder);
    for (const Value& held : {Value(nullptr), Value(3.0), Value(std::make_shared<Object>())}) {
        holder->setValue(held);
        try {
            block.getLeft()->getValue();
            ADD_FAILURE() << held.typeName();
        } catch (const Error& e) {
            EXPECT_STREQ("proxy block value is not a layout block", e.what());
        }
    }
}

// With the left edge at 0 and the scale at 1, right, width and content width are the same number,
// so one value object can serve for right and content width, and shared constants for the fixed
// ones.
TEST(WidgetRootBlockTest, IsTheOwnersSpaceAndNamesItUncounted) {
    const DisplayObjectRef owner = DisplayObject::Make();
    const auto width = layout_test::Var(30), height = layout_test::Var(40);
    WidgetRootBlock block(owner.get(), width, height);
    EXPECT_EQ((std::vector<double>{0, 0, 30, 40, 30, 40, 1, 30, 40}), Edges(block));
    EXPECT_EQ(block.getRight(), block.getContentWidth());
    EXPECT_EQ(RXValuePtr(RXConstant::Zero), block.getLeft());
    EXPECT_EQ(RXValuePtr(RXConstant::One), block.getContentScale());
    EXPECT_EQ(owner.get(), DisplayNodeValue::NodeOf(block.getRCS()->getValue()));
    // Only the local handle counts: the block does not keep its owner alive. After forgetOwner()
    // the reference object still exists but names no node.
    EXPECT_EQ(1, owner->refs());

    block.forgetOwner();
    EXPECT_EQ(nullptr, DisplayNodeValue::NodeOf(block.getRCS()->getValue()));
}

// The lookup respects case and does not trim; an unknown id gives null. Sides are single shared
// objects, so comparing addresses is enough, also for opposite().
TEST(BlockSideTest, IdsMatchExactly) {
    const struct {
        const char* id;
        const BlockSide* side;
    } cases[] = {{"left", &BlockSide::Left},
                 {"top", &BlockSide::Top},
                 {"right", &BlockSide::Right},
                 {"bottom", &BlockSide::Bottom},
                 {"Left", nullptr},
                 {"", nullptr},
                 {"left ", nullptr},
                 {"top-to-bottom", nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(c.side, BlockSide::Find(c.id)) << c.id;
    EXPECT_EQ(&BlockSide::Right, &BlockSide::Left.opposite());
    EXPECT_EQ(&BlockSide::Left, &BlockSide::Right.opposite());
    EXPECT_EQ(&BlockSide::Bottom, &BlockSide::Top.opposite());
    EXPECT_EQ(&BlockSide::Top, &BlockSide::Bottom.opposite());
}

// Same rules as for the sides. The two sets of ids stay apart: "left" is a side and no direction.
TEST(BlockFlowDirectionTest, IdsMatchExactly) {
    const struct {
        const char* id;
        const BlockFlowDirection* direction;
    } cases[] = {{"left-to-right", &BlockFlowDirection::LeftToRight},
                 {"right-to-left", &BlockFlowDirection::RightToLeft},
                 {"top-to-bottom", &BlockFlowDirection::TopToBottom},
                 {"bottom-to-top", &BlockFlowDirection::BottomToTop},
                 {"Left-to-right", nullptr},
                 {"left", nullptr},
                 {"", nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(c.direction, BlockFlowDirection::Find(c.id)) << c.id;
}

TEST(ScreenBlockTest, FollowsTheScenesSizeAndTheScaleFactor) {
    const DisplayRef<Scene> scene = DisplayObject::Make<Scene>(nullptr, 1280, 720);
    double factor = 2;
    // The factor comes through a function, so the block can ask again later instead of keeping the
    // first answer. At factor 2, a scene 1280 wide has a content width of 640.
    auto screen = std::make_shared<ScreenBlock>(scene.get(), [&factor] { return factor; });
    EXPECT_EQ((std::vector<double>{0, 0, 1280, 720, 1280, 720, 2, 640, 360}), Edges(*screen));
    EXPECT_EQ(scene.get(), DisplayNodeValue::NodeOf(screen->getRCS()->getValue()));

    Counter counter;
    screen->getContentWidth()->listen(&counter);
    scene->resize(1280, 720);
    EXPECT_EQ(0, counter.told) << "an unchanged size tells nobody";
    // A plain double has nobody to tell, so the new factor shows with the resize that follows.
    factor = 1;
    scene->resize(720, 1280);
    EXPECT_EQ((std::vector<double>{0, 0, 720, 1280, 720, 1280, 1, 720, 1280}), Edges(*screen));
    // The resize changed width, height and scale, yet the content width tells once: after the
    // first notice it is invalid and stays silent until it is read again.
    EXPECT_EQ(1, counter.told);

    screen.reset();
    scene->resize(100, 100);  // the block left the scene's listeners
}

}  // namespace
}  // namespace kestrel
