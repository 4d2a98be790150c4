/*
 * Checks how a tile renderer files its cell nodes and how a node settles which level to draw. A
 * node lives as long as it has references, taken by `acquireTile` and by each attached object.
 * Tile requests are counted apart from references and decide whether the cell has a tile at all.
 * Changes to the network move the renderer's revision, and mismatched releases raise a bad tiling
 * error.
 */
#include "match3/game/field/tile/TileRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "error/KestrelError.h"
#include "match3/game/field/resources/TilesetResources.h"
#include "match3/game/field/tile/ITiledObject.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "match3/game/field/view/SortLayer.h"

namespace match3 {
namespace {

// `status` is a plain field so that a test can switch an object's tile without telling the node.
struct Piece final : ITiledObject {
    Piece(int32_t level, bool status) : level(level), status(status) {}
    int32_t getLevel() const override { return level; }
    bool getTileStatus() const override { return status; }
    int32_t level;
    bool status;
};

// Gives the error's text, or "no error" when the call went through, so a missing error fails the
// comparison too.
std::string BadTiling(const std::function<void()>& call) {
    try {
        call();
    } catch (const kestrel::KestrelError& e) {
        return e.toString();
    }
    return "no error";
}

// `lava` is declared first because it must exist before the renderer is built from it.
class TileRendererTest : public ::testing::Test {
protected:
    TilesetResources lava{"Lava"};
    TileRenderer tiles{nullptr, SortLayer::CoverChocolate, lava, {}};
};

TEST_F(TileRendererTest, ACellNodeIsSharedByReferenceAndForgottenWithTheLastRelease) {
    // Only a difference from this value is checked, so the size of the step is left open.
    const uint32_t revision = tiles.revision();
    TileRendererNode& node = tiles.acquireTile(-2, 5);
    EXPECT_NE(tiles.revision(), revision) << "a new cell changes the network";
    EXPECT_EQ(&tiles.acquireTile(-2, 5), &node);
    EXPECT_EQ(node.refCount(), 2);
    EXPECT_EQ(node.owner(), &tiles);
    EXPECT_EQ(node.row(), -2);
    EXPECT_EQ(node.column(), 5);
    EXPECT_EQ(tiles.getTile(-2, 5), &node);
    EXPECT_EQ(tiles.getTile(5, -2), nullptr);
    // The node is passed along with its cell and has to be the one filed there. Two acquires call
    // for two releases, and only the second removes it.
    tiles.releaseTile(-2, 5, &node);
    EXPECT_EQ(tiles.getTile(-2, 5), &node);
    tiles.releaseTile(-2, 5, &node);
    EXPECT_EQ(tiles.getTile(-2, 5), nullptr);
    EXPECT_EQ(tiles.nodeCount(), 0u);
    EXPECT_EQ(tiles.acquireTile(-2, 5).refCount(), 1) << "a fresh node after the last release";
}

TEST_F(TileRendererTest, ReleasingANodeThatIsNotTheCellsIsBadTilingAndChangesNothing) {
    TileRendererNode& here = tiles.acquireTile(1, 1);
    TileRendererNode& there = tiles.acquireTile(1, 2);
    const std::string expected = "bad_tiling: Invalid release of tile node at 1x1";
    EXPECT_EQ(BadTiling([&] { tiles.releaseTile(1, 1, &there); }), expected);
    EXPECT_EQ(BadTiling([&] { tiles.releaseTile(1, 1, nullptr); }), expected);
    // The message names the cell asked for, 3x3, though the node passed is the one at 1x1.
    EXPECT_EQ(BadTiling([&] { tiles.releaseTile(3, 3, &here); }),
              "bad_tiling: Invalid release of tile node at 3x3");
    EXPECT_EQ(here.refCount(), 1);
    EXPECT_EQ(there.refCount(), 1);
    EXPECT_EQ(tiles.nodeCount(), 2u);
}

TEST_F(TileRendererTest, TheNodeDrawsTheHighestLevelOfItsObjectsWithTheirTileOn) {
    TileRendererNode& node = tiles.acquireTile(0, 0);
    Piece low(1, true);
    Piece high(4, false);
    // The flag says whether the attachment also asks for the tile. `high` does not, so the one
    // request on this node is that of `low`.
    node.acquire(low, true);
    node.acquire(high, false);
    // One reference from `acquireTile` plus one for each of the two objects.
    EXPECT_EQ(node.refCount(), 3) << "each attachment takes a reference of its own";
    EXPECT_EQ(node.objects().size(), 2u);
    EXPECT_TRUE(node.hasTile());
    EXPECT_EQ(node.getMaxLevel(), 1) << "the higher object's tile is off";
    high.status = true;
    // The status changed without any call to the node, so the level must be read from the objects
    // as they are now. `high` counts even though it made no tile request.
    EXPECT_EQ(node.getMaxLevel(), 4);
    const uint32_t revision = tiles.revision();
    // The flag matches the one given to `acquire`, so the single request goes with the object and
    // the cell's tile turns off.
    node.release(low, true);
    EXPECT_FALSE(node.hasTile());
    EXPECT_NE(tiles.revision(), revision) << "the cell's tile went off";
    EXPECT_EQ(BadTiling([&] { node.removeTileRequest(); }),
              "bad_tiling: No tile request to remove on the tile node at 0x0");
    // `low` was detached above, so a second release finds no such object and is refused.
    EXPECT_EQ(BadTiling([&] { node.release(low, false); }),
              "bad_tiling: No such tiled object in the tile node at 0x0");
    node.release(high, false);
    EXPECT_EQ(node.getMaxLevel(), 0);
    EXPECT_EQ(tiles.getTile(0, 0), &node) << "the first holder's reference keeps it filed";
    tiles.releaseTile(0, 0, &node);
    EXPECT_EQ(tiles.getTile(0, 0), nullptr);
}

TEST_F(TileRendererTest, ARequestWhoseObjectsAreAllOffCountsAsLevelZero) {
    // Padlocked cells ask for their tile without any object.
    TileRendererNode& bare = tiles.acquireTile(0, 0);
    bare.addTileRequest();
    // The second way to reach level 0: a request is present and an object is attached, but its
    // status is off, so its level 3 is not counted.
    TileRendererNode& off = tiles.acquireTile(0, 2);
    Piece hidden(3, false);
    off.acquire(hidden, true);
    EXPECT_EQ(bare.getMaxLevel(), 0);
    EXPECT_EQ(off.getMaxLevel(), 0);
    // Attachments and requests are undone before the node's own reference is given back, while the
    // node is still filed.
    off.release(hidden, true);
    bare.removeTileRequest();
    tiles.releaseTile(0, 0, &bare);
    tiles.releaseTile(0, 2, &off);
}

}  // namespace
}  // namespace match3
