// The piece views a cell view makes: where they stand, what they show, how they are painted
// and that they go back to their lists.
#include <gtest/gtest.h>

#include "PlainCanvasOwner.h"

#include <memory>
#include <string>
#include <vector>

#include "display/atlas/CompoundTemplate.h"
#include "display/text/Text.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasCell.h"
#include "match3/editor/canvas/objects/CanvasChip.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/editor/canvas/objects/CanvasModifyView.h"
#include "match3/editor/canvas/objects/CanvasMutator.h"
#include "match3/editor/canvas/objects/CanvasSubchip.h"
#include "match3/editor/canvas/objects/CanvasTile.h"
#include "match3/editor/canvas/objects/TileRoadObject.h"
#include "match3/level/Cell.h"
#include "match3/level/CellMutator.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Level.h"
#include "match3/level/Wave.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipFrog.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipSnail.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/tile/TileBelt.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileTemplate.h"
#include "support/LogCapture.h"

using match3::CanvasCell;
using match3::CanvasField;
using match3::Cell;

namespace {

// A symbol whose instances carry its name.
class PieceSymbol final : public kestrel::DisplayTemplate {
public:
    explicit PieceSymbol(std::string name) : name_(std::move(name)) {}
    // Each call makes a new object, so several views can hold the same symbol at once, and the
    // name lets a test tell which symbol a view was built from.
    kestrel::DisplayObjectRef createInstance() const override {
        kestrel::DisplayObjectRef object = kestrel::DisplayObject::Make();
        object->setName(name_);
        return object;
    }
    void findAtlases(std::vector<kestrel::AtlasPtr>&) const override {}

private:
    std::string name_;
};

// The fixture joins a symbol collection, the resources prepared from it, and a field that shows
// the level. Tests fill level or wave cells and then look at the views.
class CanvasPieceTest : public ::testing::Test {
protected:
    CanvasPieceTest() {
        // Only these symbols resolve to named objects. "GameField.ChipCoin" is not among them, and
        // the last test depends on that to get its warning.
        for (const char* name : {"GameField.ChipFrog_3", "GameField.ChipFrog_Tongue_Super",
                                 "Editor.ChipSnail_Colorless", "GameField.ChipRegular_Red",
                                 "GameField.Energycube", "Editor.TileJam", "Editor.TileIce_2",
                                 "Editor.TileBeltCorner", "Editor.XJam", "Editor.HoneyErase"})
            collection.addTemplate(name, std::make_shared<PieceSymbol>(name));
        // The marker has to be a compound with named children, because the marker test reads which
        // of these four are visible. Their order here is also the order in which that test lists
        // them.
        auto marker = std::make_shared<kestrel::CompoundTemplate>();
        for (const char* child : {"cell", "chip", "cover", "tile"})
            marker->addChild(
                {.name = std::string(child), .symbol = std::make_shared<PieceSymbol>(child)});
        collection.addTemplate("Editor.ModifiedView", marker);
        // The symbols are added before this call, since the resources look names up while they
        // initialize and would warn about any added later.
        resources.initialize(collection);
        field = kestrel::DisplayObject::Make<CanvasField>(owner, resources);
        field->level = &level;
        log.lines.clear();  // the resources' and the field's own missing symbols
    }

    // The data is optional, and without it the template has no container tag to show. The caller
    // has to hand the template to a cell or dispose of it.
    static match3::ChipTemplate* chip(const match3::ChipType& type,
                                      match3::ChipData* data = nullptr) {
        return match3::ChipTemplate::Make(type, data);
    }

    // Members are destroyed in reverse order, so the field goes first, while the level, resources,
    // owner and collection it was set up with still exist. The log comes first so that it is
    // capturing before anything else is built.
    testing_support::LogCapture log;
    kestrel::DisplayCollection collection;
    testing_support::PlainCanvasOwner owner;
    match3::CanvasResources resources;
    match3::Level level;
    match3::Wave wave;
    kestrel::DisplayRef<CanvasField> field;
};

TEST_F(CanvasPieceTest, PiecesStandAtTheCellCentreInTheirLayersAtTheBoardScale) {
    // The row comes first and the column second. With cells 50 wide, column 3 puts the centre at 3
    // * 50 + 25 = 175 and row -2 puts it at -2 * 50 + 25 = -75, the values expected below.
    Cell& cell = level.field.cells.getCell(-2, 3);
    cell.type = &match3::CellType::Normal;
    // Levels count from zero while symbol names count from one: frog level 2 shows "ChipFrog_3",
    // and ice level 1 further down shows "TileIce_2".
    cell.setChip(chip(match3::ChipFrog::Get(match3::Color::Super, 0, 2)));
    cell.setSubchip(match3::SubchipTemplate::Make(match3::SubchipRegistry::Energycube()));
    cell.tiles.put(match3::TileTemplate::Make(match3::TileRegistry::Jam()));
    cell.tiles.put(match3::TileTemplate::Make(match3::TileRegistry::Ice(1)));
    cell.tiles.put(match3::TileTemplate::Make(match3::TileBelt::Get(0, 1)));
    CanvasCell* view = field->cells().getCell(-2, 3);
    ASSERT_NE(view, nullptr);

    const std::vector<std::pair<kestrel::DisplayObject*, const match3::CanvasLayer*>> pieces{
        {view->chip.get(), &match3::CanvasLayer::Chip},
        {view->subchip.get(), &match3::CanvasLayer::Subchip},
        {view->tile.get(), &match3::CanvasLayer::Tile}};
    for (auto [piece, layer] : pieces) {
        ASSERT_NE(piece, nullptr) << layer->id;
        // The parent is the field's layer and not the cell view, so a piece carries the full
        // position of its cell, and it has to be taken off the layer when the cell goes.
        EXPECT_EQ(piece->parent(), &field->layerOf(*layer)) << layer->id;
        EXPECT_EQ(piece->transform().x(), 175) << layer->id;
        EXPECT_EQ(piece->transform().y(), -75) << layer->id;
        EXPECT_DOUBLE_EQ(piece->transform().scaleX(), 50.0 / 114.0) << layer->id;
        // With no wave selected, the level's own pieces keep full opacity. The next test covers
        // the pale case.
        EXPECT_EQ(piece->alpha(), 1.0) << layer->id;
    }
    ASSERT_TRUE(view->chip->view);
    EXPECT_EQ(view->chip->view->name(), "GameField.ChipFrog_3");
    ASSERT_NE(view->chip->view->firstChild(), nullptr);
    EXPECT_EQ(view->chip->view->firstChild()->name(), "GameField.ChipFrog_Tongue_Super");
    EXPECT_EQ(view->subchip->view->name(), "GameField.Energycube");
    // The cell has no wave part and no mutator, so neither of these views may be made.
    EXPECT_FALSE(view->modifyView);
    EXPECT_FALSE(view->mutator);

    // The head of the set (the lowest tile layer) is drawn last, on top.
    std::vector<std::string> drawn;
    for (kestrel::DisplayObject* t = view->tile->firstChild(); t; t = t->nextSibling())
        drawn.push_back(t->name());
    // Inserting each name at the front reverses the list: a set linked A, B, C gives C, B, A,
    // which is the child order from bottom to top. The links are read from the set itself, so the
    // test does not fix how the set sorts its tiles.
    std::vector<std::string> headFirst;
    for (const match3::TileTemplate* t = cell.tiles.top; t; t = t->next)
        headFirst.insert(headFirst.begin(), t->type->id() == "jam"   ? "Editor.TileJam"
                                            : t->type->id() == "ice" ? "Editor.TileIce_2"
                                                                     : "Editor.TileBeltCorner");
    EXPECT_EQ(drawn, headFirst);
    // The belt from right to down is a corner at rotation 0, mirrored.
    for (kestrel::DisplayObject* t = view->tile->firstChild(); t; t = t->nextSibling())
        if (t->name() == "Editor.TileBeltCorner") {
            // Mirroring is expressed as a horizontal scale of -1. The name comparison above
            // already requires a corner among the children, so this check is not skipped
            // unnoticed.
            EXPECT_EQ(t->transform().scaleX(), -1);
            EXPECT_NEAR(t->transform().rotation(), 0, 1e-12);
        }

    // A reload gives new piece views and the old ones go back to their lists.
    const size_t chips = match3::CanvasChip::CachedCount();
    // The lists are shared by all views of a class and may already hold some from earlier tests,
    // so counts are compared with a starting value and not with fixed numbers.
    const size_t tiles = match3::CanvasTile::CachedCount();
    // A reload should leave the counts as they were, since one view goes back and one comes out.
    // Removing the cell then returns the live view, which is why plus one is expected for chips
    // and for tiles.
    view->reload(&cell, nullptr);
    // First and last child being the same means that the layer holds no second chip view, so the
    // old one has left it.
    EXPECT_EQ(field->layerOf(match3::CanvasLayer::Chip).firstChild(),
              field->layerOf(match3::CanvasLayer::Chip).lastChild());
    field->cells().removeCell(-2, 3);
    EXPECT_EQ(match3::CanvasChip::CachedCount(), chips + 1);
    EXPECT_EQ(match3::CanvasTile::CachedCount(), tiles + 1);
    EXPECT_EQ(field->layerOf(match3::CanvasLayer::Tile).firstChild(), nullptr);
    // The fixture cleared the log after set-up, so a warning here would mean that one of the
    // pieces asked for an unknown symbol.
    EXPECT_TRUE(log.at("warning").empty());
}

TEST_F(CanvasPieceTest, LevelPiecesUnderAWaveArePaleAndTheWaveShowsItsMarkerAndMutator) {
    Cell& cell = level.field.cells.getCell(0, 0);
    cell.type = &match3::CellType::Normal;
    cell.setChip(chip(match3::ChipRegistry::Regulars().Normal(match3::Color::Red)));
    Cell& waveCell = wave.cells.getCell(0, 0);
    waveCell.mutator = &match3::CellMutator::EraserHoney;
    waveCell.tiles.put(match3::TileTemplate::Make(match3::TileRegistry::Jam()));
    // Both cells are filled before the wave is selected, so the view asked for next has a level
    // part and a wave part to show.
    field->selectWave(&wave);
    CanvasCell* view = field->cells().getCell(0, 0);
    ASSERT_TRUE(view->chip);
    // The chip comes from the level cell and is dimmed in opacity and colour. The tile comes from
    // the wave cell, so it stays at full opacity.
    EXPECT_EQ(view->chip->alpha(), 0.8);
    EXPECT_EQ(view->chip->red(), 0.8);
    ASSERT_TRUE(view->tile);
    EXPECT_EQ(view->tile->alpha(), 1.0);
    ASSERT_TRUE(view->mutator);
    EXPECT_EQ(view->mutator->parent(), &field->layerOf(match3::CanvasLayer::Mutator));
    // A mutator piece does not take the 50 / 114 board scale. It stays at 1, and the mutator's own
    // scale of 0.36 sits on the symbol inside it.
    EXPECT_EQ(view->mutator->transform().scaleX(), 1);
    EXPECT_EQ(view->mutator->view->name(), "Editor.HoneyErase");
    EXPECT_EQ(view->mutator->view->transform().scaleX(), 0.36);
    ASSERT_TRUE(view->modifyView);
    EXPECT_EQ(view->modifyView->parent(), &field->layerOf(match3::CanvasLayer::ModifyMarker));
    EXPECT_EQ(view->modifyView->transform().x(), 25);
}

// Each row of the table fills one wave cell and lists the marker children that must be visible for
// it.
TEST_F(CanvasPieceTest, TheWaveMarkerShowsWhatTheWaveCellHolds) {
    struct Case {
        const char* what;
        bool chip, cover, tile, subchip;
        std::vector<std::string> shown;
    };
    // An empty wave cell still gets a marker, with every child hidden. A subchip has no child of
    // its own and lights "tile", which is listed once even when a tile is there too. The "cell"
    // child stays hidden in all six cases.
    const std::vector<Case> cases{
        {"nothing", false, false, false, false, {}},
        {"a chip", true, false, false, false, {"chip"}},
        {"a cover", false, true, false, false, {"cover"}},
        {"a tile", false, false, true, false, {"tile"}},
        {"only a subchip", false, false, false, true, {"tile"}},
        {"everything", true, true, true, true, {"chip", "cover", "tile"}},
    };
    field->selectWave(&wave);
    int32_t column = 0;
    for (const Case& c : cases) {
        // Each case uses the next column of row 0, so nothing placed by an earlier case is left in
        // its cell.
        Cell& waveCell = wave.cells.getCell(0, column);
        if (c.chip)
            waveCell.setChip(chip(match3::ChipRegistry::Diamond()));
        if (c.cover)
            waveCell.covers.put(match3::CoverTemplate::Make(match3::CoverRegistry::Bound(0)));
        if (c.tile)
            waveCell.tiles.put(match3::TileTemplate::Make(match3::TileRegistry::Gum()));
        if (c.subchip)
            waveCell.setSubchip(
                match3::SubchipTemplate::Make(match3::SubchipRegistry::Energycube()));
        // The level cell is null, so the marker can only come from the wave cell. The column moves
        // on after its value has been passed, which keeps the view on the same column as the cell
        // just filled.
        auto view = CanvasCell::Make(*field, 0, column++, nullptr, &waveCell);
        ASSERT_TRUE(view->modifyView);
        ASSERT_TRUE(view->modifyView->view);
        std::vector<std::string> shown;
        for (kestrel::DisplayObject* child = view->modifyView->view->firstChild(); child;
             child = child->nextSibling())
            if (child->visible())
                shown.push_back(child->name());
        EXPECT_EQ(shown, c.shown) << c.what;
        view->dispose();
    }
}

TEST_F(CanvasPieceTest, ContainerTagsSitBelowTheCentreInlineAndAboveItForTheTable) {
    struct Case {
        int32_t type;
        double top;
        const kestrel::TextStylePtr* style;
    };
    // The box is 50 high, so a top of 2 spans 2 to 52 and a top of -52 spans -52 to -2. The two
    // tags thus mirror each other, 2 units either side of the centre.
    for (const Case& c :
         {Case{match3::ChipDataContainer::TYPE_INLINE, 2, &resources.snail_inline_style},
          Case{match3::ChipDataContainer::TYPE_LUT, -52, &resources.snail_lut_style}}) {
        match3::ChipTemplate* snail = chip(match3::ChipSnail::Get(match3::Color::Colorless),
                                           match3::ChipDataContainer::Make(c.type, "bank"));
        auto view = match3::CanvasChip::Make(*field, *snail);
        ASSERT_TRUE(view->view);
        EXPECT_EQ(view->view->name(), "Editor.ChipSnail_Colorless");
        // The cast gives null both when there is no child and when the child is not a text, so the
        // assertion below covers both.
        auto* text = dynamic_cast<kestrel::Text*>(view->view->firstChild());
        ASSERT_NE(text, nullptr) << c.type;
        EXPECT_EQ(text->getText(), "bank");
        // A left edge of -72 with a width of 144 centres the box on the symbol, from -72 to 72.
        EXPECT_EQ(text->transform().x(), -72);
        EXPECT_EQ(text->transform().y(), c.top);
        EXPECT_EQ(text->width(), 144);
        EXPECT_EQ(text->height(), 50);
        EXPECT_EQ(text->style(), *c.style);
        // The view was made from the template, so it is disposed of first. No cell holds this
        // template, which leaves its disposal to the test.
        view->dispose();
        snail->dispose();
    }
    // Without container data there is no text.
    match3::ChipTemplate* plain = chip(match3::ChipSnail::Get(match3::Color::Colorless));
    auto view = match3::CanvasChip::Make(*field, *plain);
    EXPECT_EQ(view->view->firstChild(), nullptr);
    view->dispose();
    plain->dispose();
}

TEST_F(CanvasPieceTest, KindsWithoutASymbolShowNothingAndMissingSymbolsAreWarnedByName) {
    // Chocolate has no symbol name at all, which is a normal state: the piece stays empty and
    // nothing is logged. The coin below has a name that the collection lacks, and that is what
    // earns a warning.
    match3::ChipTemplate* chocolate = chip(match3::ChipRegistry::Chocolate());
    auto none = match3::CanvasChip::Make(*field, *chocolate);
    EXPECT_FALSE(none->view);
    EXPECT_EQ(none->firstChild(), nullptr);
    none->dispose();
    chocolate->dispose();
    // Checking here, before the coin view is made, shows that the single warning found later comes
    // from the coin.
    EXPECT_TRUE(log.at("warning").empty());

    match3::ChipTemplate* coin = chip(match3::ChipRegistry::Coin());
    auto missing = match3::CanvasChip::Make(*field, *coin);
    const auto warnings = log.at("warning");
    // This must be an assertion that stops the test, since the next line reads the first entry.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, "Missing symbol 'GameField.ChipCoin'");
    missing->dispose();
    coin->dispose();
}

}  // namespace
