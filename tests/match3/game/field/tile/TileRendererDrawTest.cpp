// The tile renderer's draw lists: the golden lists of the independent script for the grid and
// the isolated tile, and the rules that the lists show (corner masks, the white renderer, the
// random values made once per corner and level).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/render/ColorStack.h"
#include "display/render/Render2D.h"
#include "match3/game/field/resources/BoardBundleRig.h"
#include "match3/game/field/resources/TilesetResources.h"
#include "match3/game/field/tile/GroundRenderers.h"
#include "match3/game/field/tile/ITiledObject.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/tile/TileRendererGolden.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using resources_testing::BoardBundleRig;

// A tiled object with a fixed level and status, enough to give a node something to draw.
struct Piece final : ITiledObject {
    Piece(int32_t level, bool status) : level(level), status(status) {}
    int32_t getLevel() const override { return level; }
    bool getTileStatus() const override { return status; }
    int32_t level;
    bool status;
};

// Maps a config name to its tileset configs: "leaf" gives two, the others one. Any unknown name
// falls through to the last return, which is also how "garden" gets its config, so a misspelt name
// does not fail here.
std::vector<TilesetConfig> Configs(const std::string& name) {
    if (name == "golden")
        return {GoldenConfig()};
    if (name == "leaf")
        return {TilesetConfig::Make(true, 16, 0), LeafUpperConfig()};
    return {TilesetConfig::Make(false, 16, 16)};
}

// Loads a bundle with the golden sprites and builds renderers over it. The order in `SetUp`
// matters: the sprites are named before the load, and the tilesets are initialized from the
// builder only after it.
class TileRendererDrawTest : public BoardBundleRig {
protected:
    void SetUp() override {
        BoardBundleRig::SetUp();
        sprites(std::vector<std::string>(tile_golden::Sprites.begin(), tile_golden::Sprites.end()));
        load();
        plain.initialize(builder);
        randomized.initialize(builder);
    }

    std::unique_ptr<TileRenderer> renderer(const std::string& config, bool random) {
        const std::vector<TilesetConfig> configs = Configs(config);
        const TilesetResources& tileset = random ? randomized : plain;
        // The constructor takes an `initializer_list`, which cannot be made from a vector of
        // run-time length, so each possible size has its own branch. A config name with three
        // entries would need a third.
        if (configs.size() == 1)
            return std::make_unique<TileRenderer>(nullptr, SortLayer::TileGolden, tileset,
                                                  std::initializer_list<TilesetConfig>{configs[0]});
        return std::make_unique<TileRenderer>(
            nullptr, SortLayer::TileGolden, tileset,
            std::initializer_list<TilesetConfig>{configs[0], configs[1]});
    }

    // Puts each cell in the grid with one object of its level.
    void fill(TileRenderer& tiles, const std::vector<tile_golden::Cell>& cells) {
        // The nodes are given references to the pieces, so the fixture owns them and they outlive
        // the renderer, which is local to each test. Nothing is released here; the grid stays
        // filled until the renderer goes.
        for (const tile_golden::Cell& cell : cells) {
            pieces.push_back(std::make_unique<Piece>(cell.level, true));
            tiles.acquireTile(cell.row, cell.column).acquire(*pieces.back(), true);
        }
    }

    // Reduces draws to their sprite names in drawing order, for failure messages and for comparing
    // two renders.
    static std::vector<std::string> Lines(const std::vector<TileDraw>& draws) {
        std::vector<std::string> out;
        for (const TileDraw& draw : draws)
            out.push_back(shown(draw.sprite));
        return out;
    }

    TilesetResources plain{"Golden"};
    TilesetResources randomized{"Golden", true};
    kestrel::Render2D render{context.render_device()};
    std::vector<std::unique_ptr<Piece>> pieces;
    // Every renderer's seed comes from this uniform draw.
    kestrel::testing::SequenceRandom source{{tile_golden::Uniform}};
};

TEST_F(TileRendererDrawTest, TheDrawListsMatchTheIndependentScriptLineForLine) {
    for (const tile_golden::Case& c : tile_golden::Cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TileRenderer> tiles = renderer(c.config, c.randomized);
        // Checked before drawing: with another seed the random choices would differ and the
        // mismatches below would mislead.
        EXPECT_EQ(tiles->rngSeed(), tile_golden::Seed);
        fill(*tiles, c.cells);
        tiles->render(nullptr, render);
        // The isolated tile is drawn after the grid, and the draw list is read only once both are
        // done.
        if (c.isolated) {
            tile_golden::Cell at = c.isolatedCell;
            tiles->renderIsolatedTile(render, TileNodeInfo(at.row, at.column), at.level);
        }
        const std::vector<TileDraw>& draws = tiles->lastDraws();
        // An assertion rather than an expectation, because the loop indexes the golden list by the
        // position of the actual draw.
        ASSERT_EQ(draws.size(), c.draws.size()) << ::testing::PrintToString(Lines(draws));
        for (size_t k = 0; k < draws.size(); ++k) {
            const tile_golden::Draw& want = c.draws[k];
            const kestrel::Matrix2D& m = draws[k].matrix;
            EXPECT_EQ(shown(draws[k].sprite), want.symbol) << "draw " << k;
            // Both arrays use the same order, so in a failure message term 2 is `tx` and term 5 is
            // `ty`.
            const double got[6] = {m.a, m.b, m.tx, m.c, m.d, m.ty};
            const double expected[6] = {want.a, want.b, want.tx, want.c, want.d, want.ty};
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(got[i], expected[i], 1e-9) << "draw " << k << " term " << i;
        }
    }
}

// A cell at (r, c) adds 8 to corner (r, c), 4 to (r, c + 1), 2 to (r + 1, c) and 1 to (r + 1, c +
// 1). Corner (1, 1) lies between cells (0, 0) and (1, 1), giving 1 + 8 = 9; corner (1, 5) lies
// between (0, 5) and (1, 4), giving 2 + 4 = 6.
TEST_F(TileRendererDrawTest, DiagonalNeighboursSplitTheirSharedCornerIntoTwoOneCellPieces) {
    std::unique_ptr<TileRenderer> tiles = renderer("garden", false);
    fill(*tiles, {{0, 0, 0}, {1, 1, 0}, {0, 5, 0}, {1, 4, 0}});
    tiles->render(nullptr, render);
    std::map<std::pair<int32_t, int32_t>, uint32_t> masks;
    for (const TileSpot& spot : tiles->spots())
        masks[{spot.row, spot.column}] = spot.mask;
    // Looking up a corner that is not in the map yields 0, so a missing spot shows up as a wrong
    // mask.
    EXPECT_EQ(masks[std::make_pair(1, 1)], 9u);
    EXPECT_EQ(masks[std::make_pair(1, 5)], 6u);
    EXPECT_EQ(masks[std::make_pair(0, 0)], 8u);
}

// The mask holds four bits per level, level 0 lowest, so 32 bits have room for eight levels. At
// corner (0, 1) the high cell adds 4 to all eight groups and the level-1 cell adds 8 to groups 0
// and 1, so those two read C and the other six read 4.
TEST_F(TileRendererDrawTest, AHighLevelFillsTheEightMaskGroupsAndNoMore) {
    std::unique_ptr<TileRenderer> tiles = renderer("garden", false);
    fill(*tiles, {{0, 0, 2147483647}, {0, 1, 1}});
    tiles->render(nullptr, render);
    std::map<std::pair<int32_t, int32_t>, uint32_t> masks;
    for (const TileSpot& spot : tiles->spots())
        masks[{spot.row, spot.column}] = spot.mask;
    EXPECT_EQ(masks[std::make_pair(0, 0)], 0x88888888u) << "levels 0 to 7 of the lone corner";
    EXPECT_EQ(masks[std::make_pair(0, 1)], 0x444444CCu) << "shared with a level-1 cell";
}

// A cell at the rim of the spiral index's range keeps its corners inside the range; those past
// it are left out and the grid still draws.
TEST_F(TileRendererDrawTest, CornersPastTheSpiralIndexAreLeftOut) {
    // The largest row or column a corner may have here, in either direction; a corner at L + 1 is
    // dropped.
    constexpr int32_t L = 23169;
    using Masks = std::map<std::pair<int32_t, int32_t>, uint32_t>;
    struct Case {
        int32_t row, column;
        Masks masks;
    };
    // Cell (L, L) keeps just its own corner, as the other three need a row or column of L + 1.
    // Cell (L, -L) loses the lower pair, (-L, L) the right pair, and (-L, -L) keeps all four with
    // masks 8, 4, 2 and 1.
    const Case cases[] = {
        {L, L, {{{L, L}, 8}}},
        {L, -L, {{{L, -L}, 8}, {{L, 1 - L}, 4}}},
        {-L, L, {{{-L, L}, 8}, {{1 - L, L}, 2}}},
        {-L, -L, {{{-L, -L}, 8}, {{-L, 1 - L}, 4}, {{1 - L, -L}, 2}, {{1 - L, 1 - L}, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "x" + std::to_string(c.column));
        std::unique_ptr<TileRenderer> tiles = renderer("garden", false);
        fill(*tiles, {{c.row, c.column, 0}});
        tiles->render(nullptr, render);
        Masks masks;
        for (const TileSpot& spot : tiles->spots())
            masks[{spot.row, spot.column}] = spot.mask;
        // Whole maps are compared, so an extra corner fails as well as a missing one.
        EXPECT_EQ(masks, c.masks);
        EXPECT_FALSE(tiles->lastDraws().empty());
    }
}

TEST_F(TileRendererDrawTest, RandomValuesAreMadeOncePerCornerAndLevel) {
    std::unique_ptr<TileRenderer> tiles = renderer("leaf", false);
    // Two by two cells have three by three corners, and level 1 covers levels 0 and 1: 9 * 2 = 18
    // values.
    fill(*tiles, {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}});
    tiles->render(nullptr, render);
    const size_t made = tiles->randomValueCount();
    // Nine corners at the two elevations.
    EXPECT_EQ(made, 18u);
    const std::vector<std::string> first = Lines(tiles->lastDraws());
    // One render follows `invalidate` and the next comes without it; neither may make new values
    // or change the chosen sprites.
    tiles->invalidate();
    tiles->render(nullptr, render);
    tiles->render(nullptr, render);
    EXPECT_EQ(tiles->randomValueCount(), made);
    EXPECT_EQ(Lines(tiles->lastDraws()), first) << "decorations stay where they were";
}

TEST_F(TileRendererDrawTest, OnlyAColouredRendererAppliesItsAlpha) {
    struct Case {
        uint32_t color;
        double alpha;
        double drawn;
    };
    // White ignores the 0.25 and draws at 1, while the coloured renderer draws at its own 0.5.
    const Case cases[] = {{0xFFFFFF, 0.25, 1}, {0x3DC700, 0.5, 0.5}};
    for (const Case& c : cases) {
        std::unique_ptr<TileRenderer> tiles = renderer("garden", false);
        tiles->color = c.color;
        tiles->setAlpha(c.alpha);
        fill(*tiles, {{0, 0, 0}});
        kestrel::ColorStack& colors = kestrel::ColorStack::Instance();
        // The colour stack is shared by the whole process. It is cleared and given one entry so
        // the depth check has a known base of 1, then cleared again to leave nothing for the next
        // case.
        colors.clear();
        colors.push(1, 1, 1, 1, 1);
        tiles->render(nullptr, render);
        // Without this check an empty draw list would let the alpha loop pass without testing
        // anything.
        ASSERT_FALSE(tiles->lastDraws().empty());
        for (const TileDraw& draw : tiles->lastDraws())
            EXPECT_DOUBLE_EQ(draw.alpha, c.drawn) << std::hex << c.color;
        EXPECT_EQ(colors.depth(), 1u) << "the colour is popped";
        colors.clear();
    }
}

}  // namespace
}  // namespace match3
