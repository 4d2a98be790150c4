/*
 * Checks the bookkeeping of border tile nodes, which sit at a row and column and are shared by
 * reference count. A node comes from `acquireNode`, is found by `findNode` while a reference is
 * left, and goes back through `release` or `releaseNode`. Each node also counts tile requests per
 * side, and its mask is worked out from those counts. The later tests make calls that must be
 * refused, then check that counts and mask have not moved.
 */
#include "match3/game/field/tile/BorderTileRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "error/Error.h"
#include "error/KestrelError.h"
#include "match3/game/field/resources/TilesetResources.h"
#include "match3/game/field/tile/BorderTileNode.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"

namespace match3 {
namespace {

// No pictures: the bookkeeping does not draw.
const TilesetResources& NoPlates() {
    // One static instance serves every test, so the returned reference stays valid for as long as
    // a renderer made from it.
    static const TilesetResources plates("PlateBlocker");
    return plates;
}

TEST(BorderTileRendererTest, ACornerNodeIsSharedByReferenceAndForgottenWithTheLastRelease) {
    BorderTileRenderer tiles(nullptr, SortLayer::Plate, NoPlates());
    BorderTileNode& node = tiles.acquireNode(-2, 5);
    // This comparison also takes a second reference, which is why the count below is 2 and two
    // releases are needed.
    EXPECT_EQ(&tiles.acquireNode(-2, 5), &node);
    EXPECT_EQ(node.refCount(), 2);
    EXPECT_EQ(node.row(), -2);
    EXPECT_EQ(node.column(), 5);
    EXPECT_EQ(tiles.findNode(-2, 5), &node);
    // Row and column are not interchangeable in the lookup: (5, -2) must miss the node filed at
    // (-2, 5).
    EXPECT_EQ(tiles.findNode(5, -2), nullptr);
    node.release();
    EXPECT_EQ(tiles.findNode(-2, 5), &node);
    EXPECT_EQ(node.refCount(), 1);
    node.release();
    EXPECT_EQ(tiles.findNode(-2, 5), nullptr);
    EXPECT_EQ(tiles.nodeCount(), 0u);
    EXPECT_EQ(tiles.acquireNode(-2, 5).refCount(), 1) << "a fresh node after the last release";
}

TEST(BorderTileRendererTest, TheMaskHasTheBitOfEverySideWithARequest) {
    BorderTileRenderer tiles(nullptr, SortLayer::Plate, NoPlates());
    BorderTileNode& node = tiles.acquireNode(0, 0);
    struct Step {
        bool add;
        const Side& side;
        int32_t mask;
    };
    // Left, Right, Top and Bottom weigh 1, 2, 4 and 8. Bottom is requested twice, so the first
    // removal leaves 15 and only the second clears its bit, giving 7; then 7 - 1 = 6, 6 - 4 = 2
    // and 2 - 2 = 0.
    const Step steps[] = {{true, Side::Left, 1},    {true, Side::Right, 3},
                          {true, Side::Top, 7},     {true, Side::Bottom, 15},
                          {true, Side::Bottom, 15}, {false, Side::Bottom, 15},
                          {false, Side::Bottom, 7}, {false, Side::Left, 6},
                          {false, Side::Top, 2},    {false, Side::Right, 0}};
    for (const Step& step : steps) {
        if (step.add)
            node.addTileRequest(step.side);
        else
            node.removeTileRequest(step.side);
        EXPECT_EQ(node.tileMask(), step.mask) << (step.add ? "add " : "remove ") << step.side.id;
    }
    EXPECT_EQ(node.tileRequests(Side::Bottom), 0);
    node.release();
}

// Turns the outcome into text so one comparison covers both message and absence of an error; an
// exception of another type passes through and fails the test.
std::string KestrelText(const std::function<void()>& call) {
    try {
        call();
    } catch (const kestrel::KestrelError& e) {
        return e.toString();
    }
    return "no error";
}

TEST(BorderTileRendererTest, ReleasingANodeNotHeldAtItsCornerIsBadTiling) {
    BorderTileRenderer tiles(nullptr, SortLayer::Plate, NoPlates());
    BorderTileRenderer other(nullptr, SortLayer::SolidPlate, NoPlates());
    BorderTileNode& a = tiles.acquireNode(0, 0);
    BorderTileNode& b = tiles.acquireNode(0, 1);
    BorderTileNode& foreign = other.acquireNode(3, 4);
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* text;
    };
    // The message names the corner passed in, not the node's own: `b` sits at 0x1, yet its refusal
    // reads 0x0. `foreign` is held at 3x4 by `other`, so `tiles` has nothing there.
    const Case cases[] = {
        {"another corner's node", [&] { tiles.releaseNode(0, 0, &b); },
         "bad_tiling: Invalid release of tile node at 0x0"},
        {"no node", [&] { tiles.releaseNode(0, 1, nullptr); },
         "bad_tiling: Invalid release of tile node at 0x1"},
        {"a corner without a node", [&] { tiles.releaseNode(3, 4, &foreign); },
         "bad_tiling: Invalid release of tile node at 3x4"},
        {"a corner beyond the spiral range", [&] { tiles.releaseNode(-40000, 7, &a); },
         "bad_tiling: Invalid release of tile node at -40000x7"},
        {"a side without a request", [&] { a.removeTileRequest(Side::Top); },
         "bad_tiling: No tile request to remove on top of the tile node at 0x0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KestrelText(c.call), c.text) << c.what;
    EXPECT_EQ(a.refCount(), 1) << "a refused release changes nothing";
    EXPECT_EQ(b.refCount(), 1);
    a.release();
    b.release();
    foreign.release();
}

TEST(BorderTileRendererTest, OnlyTheFourStraightSidesAreTileSides) {
    BorderTileRenderer tiles(nullptr, SortLayer::Plate, NoPlates());
    BorderTileNode& node = tiles.acquireNode(1, 1);
    for (const Side* side : Side::DiagonalCW) {
        for (int op = 0; op < 3; ++op) {
            try {
                // All three operations must refuse a diagonal side; the failure line after them is
                // reached only when nothing was thrown.
                if (op == 0)
                    BorderTileNode::GetSideIndex(*side);
                else if (op == 1)
                    node.addTileRequest(*side);
                else
                    node.removeTileRequest(*side);
                ADD_FAILURE() << side->id << " accepted by operation " << op;
            } catch (const kestrel::Error& e) {
                EXPECT_STREQ(e.what(), "invalid tile side") << side->id;
            }
        }
    }
    // The refused adds must leave no request behind, so the mask is still 0.
    EXPECT_EQ(node.tileMask(), 0);
    node.release();
}

}  // namespace
}  // namespace match3
