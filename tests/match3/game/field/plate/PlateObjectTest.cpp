/*
 * Checks how a PlateObject ties its view to the corner nodes of a tile network. Placing an object
 * on a border takes a reference on the node at each end and, while its tile status is on,
 * registers a request on each node for the side that points along the border. Moving or removing
 * the object has to give back exactly what it took, since plates that meet at a corner share the
 * node. The tests print nodes as short strings through Corners and compare them before and after a
 * change. Further tests cover placement, cloned views, triple blocker levels and refused diagonal
 * sides.
 */
#include "match3/game/field/plate/PlateObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/plate/FieldPlates.h"
#include "match3/game/field/plate/PlateView.h"
#include "match3/game/field/plate/TripleBlockerObject.h"
#include "match3/game/field/plate/TripleBlockerView.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/BorderTileNode.h"
#include "match3/game/field/tile/BorderTileRenderer.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"

namespace match3 {
namespace {

using Corner = std::pair<int32_t, int32_t>;

// "refs L R T B" of the node at each corner, "-" where there is none.
std::string Corners(const BorderTileRenderer& tiles, const std::vector<Corner>& corners) {
    std::string out;
    // A corner is named by the cell it is the top left of: the left border of (2, 3) runs from
    // corner (2, 3) to corner (3, 3).
    for (const auto& [row, column] : corners) {
        if (!out.empty())
            out += " | ";
        const BorderTileNode* node = tiles.findNode(row, column);
        if (node == nullptr) {
            out += "-";
            continue;
        }
        // The four request counts are joined without a separator, so "1 0001" is one reference and
        // one request, for Bottom.
        out += std::to_string(node->refCount()) + " " +
               std::to_string(node->tileRequests(Side::Left)) +
               std::to_string(node->tileRequests(Side::Right)) +
               std::to_string(node->tileRequests(Side::Top)) +
               std::to_string(node->tileRequests(Side::Bottom));
    }
    return out;
}

class PlateObjectTest : public ::testing::Test {
protected:
    BorderTileRenderer& tiles() { return field->plates.plateTiles; }

    // A blocker plate on the field, placed on the border.
    PlateObject& plate(int32_t row, int32_t column, bool vertical) {
        // A border is given as the right or the bottom one of its cell, so the view needs just
        // these two sides.
        PlateView* view = PlateView::Make(tiles(), vertical ? Side::Right : Side::Bottom);
        PlateObject* object = PlateObject::Make(tiles(), *view);
        // The object joins the field before it is placed; tests later end it with
        // field->removeObject or leave it to the fixture.
        field->addObject(*object);
        object->placeAtBorderPosition(row, column, vertical);
        return *object;
    }

    GameFieldResources resources;
    OrderTokenPool pool;
    std::unique_ptr<GameField> field = std::make_unique<GameField>(resources, true, pool);
};

// The segment ends of the border on each side of cell (2, 3): the corner nodes and the sides
// of their requests.
TEST_F(PlateObjectTest, EachSideOfACellHasItsTwoCornerNodesAndRequestSides) {
    // The first node is the upper end of a vertical border or the left end of a horizontal one.
    // Its request points to the second node, whose request points back.
    struct Case {
        const Side& side;
        Corner first;
        Corner second;
        const Side& firstSide;
        const char* requests;  // first | second
    };
    const Case cases[] = {
        {Side::Left, {2, 3}, {3, 3}, Side::Bottom, "1 0001 | 1 0010"},
        {Side::Right, {2, 4}, {3, 4}, Side::Bottom, "1 0001 | 1 0010"},
        {Side::Top, {2, 3}, {2, 4}, Side::Right, "1 0100 | 1 1000"},
        {Side::Bottom, {3, 3}, {3, 4}, Side::Right, "1 0100 | 1 1000"},
    };
    for (const Case& c : cases) {
        // Starts on another border, so that updateTile below has old nodes to release as well as
        // new ones to take.
        PlateObject& object = plate(0, 0, true);
        object.updateTile(2, 3, c.side);
        EXPECT_EQ(object.side(), &c.side);
        EXPECT_EQ(object.firstNodeSide(), &c.firstSide) << c.side.id;
        EXPECT_EQ(object.firstNode(), tiles().findNode(c.first.first, c.first.second)) << c.side.id;
        EXPECT_EQ(object.secondNode(), tiles().findNode(c.second.first, c.second.second))
            << c.side.id;
        EXPECT_EQ(Corners(tiles(), {c.first, c.second}), c.requests) << c.side.id;
        EXPECT_EQ(tiles().nodeCount(), 2u) << "the nodes of the first placement went";
        // The object reference is not used after this; the next case makes a new object.
        field->removeObject(object);
        EXPECT_EQ(tiles().nodeCount(), 0u) << "destroy leaves no node behind";
    }
}

// A vertical plate right of (0, 0) and a horizontal one below it meet at corner (1, 1): the
// first from above (Top), the second from the left (Left).
TEST_F(PlateObjectTest, PlatesMeetingAtACornerRequestTwoSidesThereAndEachLeavesOnlyItsOwn) {
    const std::vector<Corner> corners{{0, 1}, {1, 1}, {1, 0}};
    PlateObject& vertical = plate(0, 0, true);
    PlateObject& horizontal = plate(0, 0, false);
    // Corner (1, 1) holds a reference from each plate, a Left request from the horizontal one and
    // a Top request from the vertical one.
    EXPECT_EQ(Corners(tiles(), corners), "1 0001 | 2 1010 | 1 0100");
    // The mask combines the requested sides of the node; Left and Top together give 5.
    EXPECT_EQ(tiles().findNode(1, 1)->tileMask(), 5);
    field->removeObject(vertical);
    // Corner (0, 1) lost its last reference and is gone, while (1, 1) stays for the horizontal
    // plate.
    EXPECT_EQ(Corners(tiles(), corners), "- | 1 1000 | 1 0100");
    // Updating to the border it already has must not count its references or requests twice.
    horizontal.updateTile(0, 0, Side::Bottom);
    EXPECT_EQ(Corners(tiles(), corners), "- | 1 1000 | 1 0100");
}

TEST_F(PlateObjectTest, TileStatusOffKeepsTheNodesWithoutRequestsAndOnRestoresThem) {
    const std::vector<Corner> corners{{0, 1}, {1, 1}, {1, 0}};
    PlateObject& vertical = plate(0, 0, true);
    plate(0, 0, false);
    const std::string before = Corners(tiles(), corners);
    vertical.setTileStatus(false);
    // References and requests are separate: (1, 1) still has 2 references, but just the horizontal
    // plate's Left request is left.
    EXPECT_EQ(Corners(tiles(), corners), "1 0000 | 2 1000 | 1 0100");
    EXPECT_FALSE(vertical.requestsRegistered());
    EXPECT_TRUE(vertical.view()->isolatedTile());
    vertical.setTileStatus(false);
    EXPECT_EQ(Corners(tiles(), corners), "1 0000 | 2 1000 | 1 0100") << "off again: no change";
    // Updating with the status off takes the nodes again but must leave the requests out until the
    // status is back on.
    vertical.updateTile(0, 0, Side::Right);
    EXPECT_EQ(Corners(tiles(), corners), "1 0000 | 2 1000 | 1 0100") << "moved while off";
    vertical.setTileStatus(true);
    EXPECT_EQ(Corners(tiles(), corners), before);
    EXPECT_TRUE(vertical.requestsRegistered());
    EXPECT_FALSE(vertical.view()->isolatedTile());
}

TEST_F(PlateObjectTest, UpdatingTheTileTwiceLeavesEveryCount) {
    const std::vector<Corner> corners{{2, 3}, {3, 3}, {2, 4}, {3, 4}};
    PlateObject& left = plate(2, 2, true);
    PlateObject& top = plate(1, 3, false);
    const std::string before = Corners(tiles(), corners);
    // The two plates are the left and top borders of (2, 3) and meet at its corner (2, 3), which
    // gets Right from the top plate and Bottom from the left one. Corner (3, 4) touches neither.
    EXPECT_EQ(before, "2 0101 | 1 0010 | 1 1000 | -");
    for (int i = 0; i < 2; ++i) {
        left.updateTile(2, 2, Side::Right);
        top.updateTile(1, 3, Side::Bottom);
        EXPECT_EQ(Corners(tiles(), corners), before) << "call " << i;
    }
    // The left of (2, 3) and the right of (2, 2) have the same two end corners, so nothing may
    // move.
    left.updateTile(2, 3, Side::Left);
    EXPECT_EQ(Corners(tiles(), corners), before) << "the same border named from its other cell";
}

TEST_F(PlateObjectTest, APlateStandsInTheMiddleOfItsBorderAndItsViewFollowsTheObject) {
    PlateObject& vertical = plate(2, 3, true);
    PlateObject& horizontal = plate(2, 3, false);
    horizontal.containerTransform()->alpha.setBase(0.5);
    // The views take their position and alpha from the objects in this pass, so they are read
    // after it.
    field->update(0);
    const kestrel::Matrix2D& v = vertical.view()->matrix();
    const kestrel::Matrix2D& h = horizontal.view()->matrix();
    // A vertical border is half a cell right of its cell: x = (3 + 0.5) * 114 = 399, y = 2 * 114 =
    // 228. The horizontal one is half a cell down instead: x = 342, y = 285.
    EXPECT_EQ(v.tx, 3.5 * 114);
    EXPECT_EQ(v.ty, 2 * 114);
    EXPECT_EQ(h.tx, 3 * 114);
    EXPECT_EQ(h.ty, 2.5 * 114);
    EXPECT_EQ(horizontal.view()->alpha(), 0.5);
    EXPECT_EQ(vertical.view()->side().id, "right");
    EXPECT_EQ(vertical.primaryView(), vertical.view());
    EXPECT_EQ(vertical.view()->container(), &field->viewContainer);
    EXPECT_EQ(vertical.view()->token(), vertical.orderToken());
    EXPECT_EQ(vertical.view()->sortLayer(), SortLayer::Plate);
}

TEST_F(PlateObjectTest, AHiddenWaveSpawnLeavesTheNetworkInvisible) {
    PlateObject& object = plate(0, 0, true);
    // Hiding sets the base alpha to 0 and turns the tile status off. The requests have to go too,
    // or neighbouring plates would still join to a plate nobody sees.
    object.hideWaveSpawn();
    EXPECT_EQ(object.viewTransform()->alpha.base(), 0);
    EXPECT_FALSE(object.tileStatus());
    EXPECT_TRUE(object.view()->isolatedTile());
    EXPECT_EQ(Corners(tiles(), {{0, 1}, {1, 1}}), "1 0000 | 1 0000");
}

TEST_F(PlateObjectTest, ACloneIsIsolatedWhateverItsOriginal) {
    BorderTileRenderer& triples = field->plates.triplePlateTiles;
    PlateView* plain = PlateView::Make(tiles(), Side::Bottom);
    TripleBlockerView* triple = TripleBlockerView::Make(triples, Side::Right, 2);
    struct Case {
        PlateView* original;
        int32_t layer;
        uint32_t particle;
    };
    const Case cases[] = {{plain, SortLayer::Plate, 0xB255FA},
                          {triple, SortLayer::TriplePlate, 0xF7E3BE}};
    for (const Case& c : cases) {
        // The originals are not isolated, so the flag on the copy comes from cloning and is not
        // simply carried over.
        ASSERT_FALSE(c.original->isolatedTile());
        auto* copy = static_cast<PlateView*>(c.original->clone());
        EXPECT_TRUE(copy->isolatedTile());
        EXPECT_FALSE(c.original->isolatedTile());
        // The cast above is unchecked, so the dynamic type is compared here: the clone of a triple
        // view has to be a triple view.
        EXPECT_EQ(typeid(*copy), typeid(*c.original));
        EXPECT_EQ(&copy->renderer(), &c.original->renderer());
        EXPECT_EQ(&copy->side(), &c.original->side());
        EXPECT_EQ(copy->sortLayer(), c.layer);
        EXPECT_EQ(copy->getParticleColor(), c.particle);
        EXPECT_EQ(c.original->getParticleColor(), c.particle);
        // These views belong to no object, so the test disposes of each copy, and of both
        // originals at the end.
        copy->dispose();
    }
    // The level is known to the triple view alone, so it is checked outside the shared loop.
    auto* tripleCopy = static_cast<TripleBlockerView*>(triple->clone());
    EXPECT_EQ(tripleCopy->level(), 2);
    tripleCopy->dispose();
    plain->dispose();
    triple->dispose();
}

TEST_F(PlateObjectTest, ATripleBlockerLosesItsLayersOneByOne) {
    BorderTileRenderer& triples = field->plates.triplePlateTiles;
    TripleBlockerView* view = TripleBlockerView::Make(triples, Side::Bottom, 2);
    TripleBlockerObject* object = TripleBlockerObject::Make(triples, *view);
    field->addObject(*object);
    object->placeAtBorderPosition(4, 1, false);
    EXPECT_EQ(object->tripleView(), view);
    // The level is lowered on the view directly, from 2 to 0, without going through the object.
    view->decreaseLevel();
    EXPECT_EQ(view->level(), 1);
    view->decreaseLevel();
    EXPECT_EQ(view->level(), 0);
    // Level 0 does not take the plate off the field: both ends of the bottom border of (4, 1) keep
    // their node and request until removeObject.
    EXPECT_EQ(Corners(triples, {{5, 1}, {5, 2}}), "1 0100 | 1 1000");
    EXPECT_EQ(tiles().nodeCount(), 0u) << "the blocker plates' network is another";
    field->removeObject(*object);
    EXPECT_EQ(triples.nodeCount(), 0u);
}

TEST_F(PlateObjectTest, AViewOnADiagonalSideIsRefused) {
    for (const Side* side : Side::DiagonalCW) {
        try {
            // Make is expected to throw, so dispose runs only if a view was made after all, and
            // the failure below then reports it.
            PlateView::Make(tiles(), *side)->dispose();
            ADD_FAILURE() << side->id;
        } catch (const kestrel::Error& e) {
            EXPECT_STREQ(e.what(), "invalid tile side");
        }
    }
    PlateObject& object = plate(0, 0, true);
    const std::string before = Corners(tiles(), {{0, 1}, {1, 1}});
    // The side has to be rejected before the old nodes are released; otherwise the plate would
    // lose its place in the network though the move failed.
    EXPECT_THROW(object.updateTile(0, 0, Side::LeftTop), kestrel::Error);
    EXPECT_EQ(Corners(tiles(), {{0, 1}, {1, 1}}), before) << "refused before anything changed";
    EXPECT_EQ(object.side(), &Side::Right);
}

}  // namespace
}  // namespace match3
