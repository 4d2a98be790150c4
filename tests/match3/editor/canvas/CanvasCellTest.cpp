/*
 * Checks how a cell view of the editor canvas merges the pieces of a level cell and a wave cell,
 * and how the field's cell set makes, places, reloads and recycles such views. The fixture wires
 * one field to a level; tests change the level, the wave or the field's settings, then read the
 * views back. Setting the field's members directly leaves a view as it was until reload is called,
 * whereas selectWave, removeWave and setShowLevel reload the views themselves. Removed views go to
 * a static list shared by the whole process, so the pooling checks compare counts against a value
 * taken just before.
 */
#include "match3/editor/canvas/objects/CanvasCell.h"

#include <gtest/gtest.h>

#include "PlainCanvasOwner.h"

#include <set>
#include <string>
#include <vector>

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasCellSet.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Level.h"
#include "match3/level/Wave.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileTemplate.h"
#include "support/LogCapture.h"

using match3::CanvasCell;
using match3::CanvasField;
using match3::Cell;

namespace {

class CanvasCellTest : public ::testing::Test {
protected:
    CanvasCellTest() : field(kestrel::DisplayObject::Make<CanvasField>(owner, resources)) {
        field->level = &level;
    }

    // A cell with a chip, a subchip, a cover and a tile; the wave's cover and tile differ.
    static void fill(Cell& cell, const match3::Color& color) {
        cell.type = &match3::CellType::Normal;
        cell.setChip(
            match3::ChipTemplate::Make(match3::ChipRegistry::Regulars().Normal(color), nullptr));
        cell.setSubchip(match3::SubchipTemplate::Make(match3::SubchipRegistry::Energycube()));
        cell.covers.put(match3::CoverTemplate::Make(match3::CoverRegistry::Frozen(1)));
        cell.tiles.put(match3::TileTemplate::Make(match3::TileRegistry::Jam()));
    }

    // The log comes first so that it already captures while the field is being built. The field
    // comes last: it is built from the owner and the resources and is destroyed before them, and
    // before the level and wave it points to.
    testing_support::LogCapture log;
    testing_support::PlainCanvasOwner owner;
    match3::CanvasResources resources;
    match3::Level level;
    match3::Wave wave;
    kestrel::DisplayRef<CanvasField> field;
};

TEST_F(CanvasCellTest, MergeTakesTheWavePieceElseTheLevelsUnlessTheLevelIsHidden) {
    Cell& levelCell = level.field.cells.getCell(-1, 0);
    fill(levelCell, match3::Color::Red);
    Cell& waveOnly = wave.cells.getCell(-1, 1);
    waveOnly.setChip(match3::ChipTemplate::Make(
        match3::ChipRegistry::Regulars().Normal(match3::Color::Blue), nullptr));
    // This wave cell lies over the filled level cell but carries a cover alone, so its covers must
    // win while chip and tile fall back to the level.
    Cell& waveOver = wave.cells.getCell(-1, 0);
    waveOver.covers.put(match3::CoverTemplate::Make(match3::CoverRegistry::Bound(0)));

    struct Case {
        const char* what;
        bool waveSelected, showLevel;
        int32_t column;
        // where the merged chip and covers come from: "level", "wave" or "none"
        const char* chip;
        const char* covers;
        double chipPaint;  // the merged chip view's colour and alpha
    };
    // In the second row the wave's cover replaces the level's, yet the chip still comes from the
    // level and is dimmed to 0.8. Hiding the level in the third row leaves no chip at all. The
    // paint value of a row whose chip is "none" is not read.
    const std::vector<Case> cases{
        {"no wave", false, true, 0, "level", "level", 1.0},
        {"wave over, level shown", true, true, 0, "level", "wave", 0.8},
        {"wave over, level hidden", true, false, 0, "none", "wave", 1.0},
        {"wave only, level shown", true, true, 1, "wave", "none", 1.0},
        {"wave only, level hidden", true, false, 1, "wave", "none", 1.0},
        {"wave only, no wave", false, true, 1, "none", "none", 1.0},
    };
    for (const Case& c : cases) {
        field->currentWave = c.waveSelected ? &wave : nullptr;
        field->showLevel = c.showLevel;
        // Dropping the view makes getCell build a new one under this row's settings. On the first
        // pass there is no view yet, so removal must also cope with an absent one.
        field->cells().removeCell(-1, c.column);
        CanvasCell* view = field->cells().getCell(-1, c.column);
        ASSERT_NE(view, nullptr);
        view->reload(field->getLevelCellAtIfExist(-1, c.column),
                     field->findCurrentWaveCell(-1, c.column));
        // Origin is told by address: a merge hands out the level's own object, not a copy, and any
        // other non-null piece counts as the wave's. Taking void pointers lets one lambda serve
        // chips, cover sets and tile sets.
        const auto source = [&](const void* piece, const void* fromLevel) -> std::string {
            if (!piece)
                return "none";
            return piece == fromLevel ? "level" : "wave";
        };
        Cell* at = field->getLevelCellAtIfExist(-1, c.column);
        EXPECT_EQ(source(view->mergeCovers(), at ? &at->covers : nullptr), c.covers) << c.what;
        // Neither wave cell has a tile, so the result is the level's set or null. An empty tile
        // set in the wave must therefore merge to null rather than hide the level's.
        EXPECT_EQ(source(view->mergeTiles(), at ? &at->tiles : nullptr),
                  std::string(c.column == 0 && c.showLevel ? "level" : "none"))
            << c.what;
        EXPECT_EQ(source(view->mergeChips(), at ? at->chip() : nullptr), c.chip) << c.what;
        if (std::string(c.chip) == "none")
            continue;  // nothing to paint
        auto painted = kestrel::DisplayObject::Make();
        // A leftover red shows that paintMerge writes the channels even when the paint is 1.0,
        // instead of assuming a fresh object.
        painted->setRed(0.3);
        view->paintMerge(*painted);
        for (double channel : {painted->red(), painted->green(), painted->blue(), painted->alpha()})
            EXPECT_EQ(channel, c.chipPaint) << c.what;
    }
    // Each kind of piece not shown yet is warned about once, however often it is merged.
    std::set<std::string> warned;
    for (const auto& line : log.at("warning")) {
        // insert reports false for a text seen before, so a second warning of the same wording
        // fails here.
        EXPECT_TRUE(warned.insert(line.text).second) << line.text;
        EXPECT_NE(line.text.find("views yet"), std::string::npos) << line.text;
    }
}

TEST_F(CanvasCellTest, ViewsSitAtTheCellCentreInTheCellLayerAndReturnToTheirList) {
    level.field.cells.getCell(-3, -2).type = &match3::CellType::Normal;
    match3::CanvasCellSet& set = field->cells();
    CanvasCell* view = set.getCell(-3, -2);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(set.getCell(-3, -2), view);
    EXPECT_EQ(set.findCell(-3, -2), view);
    // The same numbers swapped find nothing: row comes before column, and findCell does not make a
    // view.
    EXPECT_EQ(set.findCell(-2, -3), nullptr);
    EXPECT_EQ(view->parent(), &field->layerOf(match3::CanvasLayer::Cell));
    // Cells are 50 units wide and the centre is half a cell in: column -2 gives (-2 + 0.5) * 50 =
    // -75, row -3 gives (-3 + 0.5) * 50 = -125.
    EXPECT_EQ(view->transform().x(), -75);
    EXPECT_EQ(view->transform().y(), -125);
    EXPECT_EQ(view->cell, level.field.cells.findCell(-3, -2));
    EXPECT_EQ(view->waveCell, nullptr);

    const size_t cached = CanvasCell::CachedCount();
    const uint32_t generation = view->generation();
    view->setAlpha(0.25);
    set.removeCell(-3, -2);
    EXPECT_EQ(CanvasCell::CachedCount(), cached + 1);
    // The raw pointer can still be read because removal puts the object on the cached list instead
    // of destroying it.
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_EQ(view->canvas, nullptr);
    EXPECT_EQ(view->generation(), generation + 1);
    // The next view reuses the object, keeping what initialisation does not set.
    CanvasCell* again = set.getCell(4, 4);
    EXPECT_EQ(again, view);
    EXPECT_EQ(again->alpha(), 0.25);
    // The level has no cell at (4, 4); a view is made all the same, with a null cell.
    EXPECT_EQ(again->cell, nullptr);
    EXPECT_EQ(CanvasCell::CachedCount(), cached);
    set.reset();
    EXPECT_EQ(set.count(), 0u);
    EXPECT_EQ(CanvasCell::CachedCount(), cached + 1);
}

TEST_F(CanvasCellTest, NothingIsMadeBeyondTheCoordinateLimit) {
    match3::CanvasCellSet& set = field->cells();
    EXPECT_NE(set.getCell(16383, -16383), nullptr);
    EXPECT_EQ(set.getCell(16384, 0), nullptr);
    // This is the smallest 32-bit integer, written as a difference because its magnitude does not
    // fit an int. Its absolute value overflows, so a limit check has to compare both bounds.
    EXPECT_EQ(set.getCell(0, -2147483647 - 1), nullptr);
    EXPECT_EQ(set.count(), 1u);
    set.removeCell(16384, 0);
    EXPECT_EQ(set.count(), 1u);
}

// Selecting a wave, removing it and turning the level off reload the views in place.
TEST_F(CanvasCellTest, WaveSelectionAndShowLevelReloadTheViews) {
    level.field.cells.getCell(0, 0).type = &match3::CellType::Normal;
    level.field.cells.getCell(0, 0).setChip(match3::ChipTemplate::Make(
        match3::ChipRegistry::Regulars().Normal(match3::Color::Red), nullptr));
    CanvasCell* view = field->cells().getCell(0, 0);
    // Called for its effect: it creates an empty wave cell, so the view has a wave cell to find
    // while the chip still comes from the level.
    wave.cells.getCell(0, 0);
    wave.name = "w1";
    field->selectWave(&wave);
    EXPECT_TRUE(field->invalidatedFullRedraw());
    EXPECT_EQ(view->waveCell, wave.cells.findCell(0, 0));
    EXPECT_NE(view->mergeChips(), nullptr);
    field->setShowLevel(false);
    EXPECT_EQ(view->mergeChips(), nullptr);
    field->setShowLevel(true);
    // The cell is taken straight out of the level; the view's null cell is checked after
    // removeWave has reloaded it.
    level.field.cells.removeCell(0, 0);
    match3::Wave other;
    field->removeWave(&other);  // any wave named deselects the selected one
    EXPECT_EQ(field->getSelectedWave(), nullptr);
    field->removeWave(&other);  // nothing selected: no report
    EXPECT_EQ(view->cell, nullptr);
    EXPECT_EQ(view->waveCell, nullptr);
    // A view whose two cells are gone stays in the set, as the same object.
    EXPECT_EQ(field->cells().findCell(0, 0), view);
    EXPECT_EQ(owner.activeWaves, (std::vector<match3::Wave*>{&wave, nullptr}));
}

TEST(CanvasObject, AClassWithoutALayerIsRefused) {
    class NoLayer : public match3::CanvasObject {
    public:
        void join(CanvasField& field) { initializeObject(field); }
    };
    testing_support::PlainCanvasOwner owner;
    match3::CanvasResources resources;
    auto field = kestrel::DisplayObject::Make<CanvasField>(owner, resources);
    auto object = kestrel::DisplayObject::Make<NoLayer>();
    try {
        object->join(*field);
        // FAIL returns from the test, so the checks below run only after the expected throw.
        FAIL() << "joined without a layer";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "not implemented");
    }
    // The refusal must leave the object unattached, with neither a parent nor a canvas.
    EXPECT_EQ(object->parent(), nullptr);
    EXPECT_EQ(object->canvas, nullptr);
}

}  // namespace
