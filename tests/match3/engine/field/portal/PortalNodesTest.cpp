/*
 * Checks on a one-cell board how portal links hang together at a shared end, and that the keys of
 * portal and generator nodes hold at far coordinates. The first test follows links from both ends
 * before and after a dispose. The second puts the same positions into both containers and compares
 * the order in which they iterate.
 */
#include "match3/engine/field/portal/PortalNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/level/Side.h"
#include "math/MathExt.h"

using namespace match3;
using namespace match3::testing;

namespace {

TEST(PortalNodesTest, LinksAtOneEndAreListedNewestFirstAndDisposeFromBothEnds) {
    AsciiBoard board(".\n");
    PortalNodes& portals = board.field.portals();
    PortalNodeLink* first = portals.addLink("normal", 0, 0, Side::Bottom, 3, 3, Side::Top);
    PortalNodeLink* second = portals.addLink("normal", 0, 0, Side::Bottom, 5, 5, Side::Top);
    PortalNode* end = portals.findPortal(0, 0, Side::Bottom);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->sourceLink, second);
    EXPECT_EQ(second->nextSourceLink, first);
    EXPECT_EQ(portals.findPortal(5, 5, Side::Top)->targetLink, second);
    // The older link sits behind the head of the list, so disposing it leaves sourceLink alone and
    // clears second->nextSourceLink. The far end at 3,3 has to let go of it as well.
    first->dispose();
    EXPECT_EQ(end->sourceLink, second);
    EXPECT_EQ(second->nextSourceLink, nullptr);
    EXPECT_EQ(portals.findPortal(3, 3, Side::Top)->targetLink, nullptr);
    EXPECT_EQ(portals.findPortal(0, 0, Side::Left), nullptr);
}

TEST(PortalNodesTest, KeysBeyondThirtyTwoBitsStayDistinctAndInSpiralOrder) {
    // 4 x spiral + side passes 2^31 from about 11,585 out; the keys are 64-bit, so the far
    // ends keep their own keys and the iteration order of the spiral index.
    const int32_t far = kestrel::MathExt::SpiralMaxCoordinate;
    const int64_t key = PortalNodes::KeyOf(far, far, Side::Top);
    // The cast comes before the multiplication, which would overflow in 32 bits. Top contributes
    // the 3.
    EXPECT_EQ(key, int64_t{kestrel::MathExt::NormalToSpiral(far, far)} * 4 + 3);
    EXPECT_GT(key, int64_t{INT32_MAX});
    AsciiBoard board(".\n");
    struct Pos {
        int32_t row, column;
    };
    // The far corner is created first and 0,0 third, so iterating in creation order would fail the
    // sort check.
    const Pos positions[] = {{far, far}, {12000, 0}, {0, 0}, {-far, 7}};
    for (const Pos& p : positions) {
        board.field.portals().createNodeAt(p.row, p.column, Side::Right);
        board.field.generators().create(p.row, p.column, Side::Right);
    }
    std::vector<int64_t> portalKeys;
    board.field.portals().iterate(
        [&](PortalNode& n) { portalKeys.push_back(PortalNodes::KeyOf(n.row, n.column, *n.side)); });
    std::vector<int64_t> generatorKeys;
    board.field.generators().iterate([&](GeneratorNode& n) {
        generatorKeys.push_back(GeneratorNodes::KeyOf(n.row, n.column, *n.side));
    });
    ASSERT_EQ(portalKeys.size(), 4u);
    EXPECT_TRUE(std::is_sorted(portalKeys.begin(), portalKeys.end()));
    // Equal keys are neighbours in a sorted list, so this shows that no two collided.
    EXPECT_EQ(std::adjacent_find(portalKeys.begin(), portalKeys.end()), portalKeys.end());
    EXPECT_EQ(generatorKeys, portalKeys);
    for (const Pos& p : positions)
        EXPECT_NE(board.field.generators().find(p.row, p.column, Side::Right), nullptr);
}

}  // namespace
