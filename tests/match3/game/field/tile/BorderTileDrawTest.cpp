// What the border renderer draws: one piece per corner by the mask read from the far ends of
// the plate edges meeting there, and the two end pieces of an isolated plate.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/resources/BoardBundleRig.h"
#include "match3/game/field/resources/TilesetResources.h"
#include "match3/game/field/tile/BorderTileNode.h"
#include "match3/game/field/tile/BorderTileRenderer.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"

namespace match3 {
namespace {

using resources_testing::BoardBundleRig;

// A plate on the right (vertical) or bottom (horizontal) border of cell (row, column).
struct Plate {
    // Row and column may be negative, as in the crossing, whose plates reach up into row -1.
    int32_t row;
    int32_t column;
    bool vertical;
};

// Two sets of pieces are loaded, one per plate kind, so a test can draw the kinds apart or let
// them meet at a corner.
class BorderTileDrawTest : public BoardBundleRig {
protected:
    void SetUp() override {
        BoardBundleRig::SetUp();
        // Fifteen pictures per kind, one for each non-empty set of the four edges that can meet at
        // a corner. They are registered before load, and the tilesets are initialized after it
        // from the loaded bundle.
        for (const char* kind : {"PlateBlocker", "SolidPlate"}) {
            for (int mask = 1; mask < 16; ++mask)
                sprite(std::string("GameField.") + kind + "_Tile_" + std::to_string(mask));
        }
        load();
        blockers.initialize(builder);
        solids.initialize(builder);
    }

    // Registers the plate's two end corners as a plate object does.
    static void place(BorderTileRenderer& tiles, const Plate& plate) {
        const int32_t r = plate.row;
        const int32_t c = plate.column;
        if (plate.vertical) {
            // A vertical plate at cell (0, 0) runs between corners (0, 1) and (1, 1). The upper
            // corner has the edge below it and the lower one has it above, so the requested sides
            // are opposite.
            tiles.acquireNode(r, c + 1).addTileRequest(Side::Bottom);
            tiles.acquireNode(r + 1, c + 1).addTileRequest(Side::Top);
        } else {
            tiles.acquireNode(r + 1, c).addTileRequest(Side::Right);
            tiles.acquireNode(r + 1, c + 1).addTileRequest(Side::Left);
        }
    }

    // "mask@x,y" per piece, in drawing order.
    static std::vector<std::string> Pieces(const BorderTileRenderer& tiles) {
        std::vector<std::string> out;
        for (const TileDraw& draw : tiles.lastDraws()) {
            const std::string name = shown(draw.sprite);
            // The mask is the number after the last underscore of the sprite's name. Positions are
            // cut to whole numbers, which loses nothing for the multiples of 57 used here.
            out.push_back(name.substr(name.rfind('_') + 1) + "@" +
                          std::to_string(static_cast<int>(draw.matrix.tx)) + "," +
                          std::to_string(static_cast<int>(draw.matrix.ty)));
        }
        return out;
    }

    TilesetResources blockers{"PlateBlocker"};
    TilesetResources solids{"SolidPlate"};
    kestrel::Render2D render{context.render_device()};
};

TEST_F(BorderTileDrawTest, EachCornerDrawsThePieceOfTheEdgesMeetingThere) {
    // Corner (R, C) lies at ((C - 0.5) x 114, (R - 0.5) x 114).
    struct Case {
        const char* name;
        std::vector<Plate> plates;
        std::vector<std::string> pieces;
    };
    // A piece's number adds 8 for an edge going down, 4 for up, 2 for right and 1 for left. In the
    // bend, corner (1, 1) has edges up and left, 4 + 1 = 5, and lies at (0.5 x 114, 0.5 x 114) =
    // (57, 57).
    const Case cases[] = {
        {"one vertical plate", {{0, 0, true}}, {"8@57,-57", "4@57,57"}},
        {"one horizontal plate", {{0, 0, false}}, {"2@-57,57", "1@57,57"}},
        {"a straight vertical run",
         {{0, 0, true}, {1, 0, true}},
         {"8@57,-57", "12@57,57", "4@57,171"}},
        {"a straight horizontal run",
         {{0, 0, false}, {0, 1, false}},
         {"2@-57,57", "3@57,57", "1@171,57"}},
        {"a bend", {{0, 0, true}, {0, 0, false}}, {"8@57,-57", "2@-57,57", "5@57,57"}},
        {"a T-joint",
         {{0, 0, true}, {1, 0, true}, {0, 0, false}},
         {"8@57,-57", "13@57,57", "4@57,171", "2@-57,57"}},
        {"a crossing",
         {{-1, 0, true}, {0, 0, true}, {-1, 0, false}, {-1, 1, false}},
         {"8@57,-171", "2@-57,-57", "15@57,-57", "1@171,-57", "4@57,57"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new renderer for each case, so corners requested by an earlier case do not add to the
        // masks.
        BorderTileRenderer tiles(nullptr, SortLayer::Plate, blockers);
        for (const Plate& plate : c.plates)
            place(tiles, plate);
        tiles.render(nullptr, render);
        std::vector<std::string> got = Pieces(tiles);
        std::vector<std::string> want = c.pieces;
        // Both lists are sorted, so the test fixes which pieces are drawn and where, but not their
        // order.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST_F(BorderTileDrawTest, PlatesOfTwoKindsMeetingAtACornerDoNotJoin) {
    BorderTileRenderer plates(nullptr, SortLayer::Plate, blockers);
    BorderTileRenderer solid(nullptr, SortLayer::SolidPlate, solids);
    place(plates, {0, 0, true});
    place(solid, {1, 0, true});
    plates.render(nullptr, render);
    solid.render(nullptr, render);
    // Both renderers have a piece at the shared corner (57, 57), the upper plate's 4 and the lower
    // one's 8. Had they joined, it would be a single 12, as in the straight vertical run.
    EXPECT_EQ(Pieces(plates), (std::vector<std::string>{"8@57,-57", "4@57,57"}));
    EXPECT_EQ(Pieces(solid), (std::vector<std::string>{"8@57,57", "4@57,171"}));
}

TEST_F(BorderTileDrawTest, AnIsolatedPlateDrawsItsTwoEndsAroundItsMidpoint) {
    BorderTileRenderer tiles(nullptr, SortLayer::Plate, blockers);
    tiles.renderIsolatedTile(render, Side::Right);
    // The origin is the plate's midpoint, so the ends lie half a cell, 57, to either side, with
    // the same pieces as a lone plate on the board.
    EXPECT_EQ(Pieces(tiles), (std::vector<std::string>{"8@0,-57", "4@0,57"}));
    tiles.renderIsolatedTile(render, Side::Bottom);
    // The list of draws starts afresh with each render, so the two pieces of the vertical plate
    // are no longer in it.
    EXPECT_EQ(Pieces(tiles), (std::vector<std::string>{"2@-57,0", "1@57,0"}));
    try {
        // Plates are stored on a cell's right or bottom border, so a top side has to throw.
        // Without the failure after the call, a missing exception would pass unnoticed.
        tiles.renderIsolatedTile(render, Side::Top);
        ADD_FAILURE() << "a top side is no stored border";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "invalid tile side");
    }
}

}  // namespace
}  // namespace match3
