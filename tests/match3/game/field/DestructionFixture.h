/*
 * Builds the surroundings in which one destruction can be run and its traces read back. Content()
 * supplies the harness with display symbols and a Lua effects module, and SetUp starts that
 * harness and loads the board's corner. The shown and hidden helpers then take engine objects made
 * by a test and, for the shown ones, give them field objects too. A test runs its destruction
 * through within(), which sets the cause, and reads the outcome with takeEffects() and
 * questTypes(). Chips, covers, tiles and subchips off the board belong to the loose lists until
 * TearDown, which resets the field before it disposes them.
 */
#pragma once
// The board of the destruction tests: an ASCII board whose upper left 3 x 3 cells are loaded,
// a recording effects module that notes every effect it runs (with its numbers), loose chips,
// covers, tiles and plates with objects of their own, and the quest events and failed
// reports they cause.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineBorderSet.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/EventContext.h"
#include "match3/game/field/FieldTestWatches.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/object/IFieldObjectListener.h"
#include "match3/game/field/plate/PlateObject.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"

namespace match3::destruction_test {

using testing::AsciiBoard;
using testsupport::FieldHarness;
using testsupport::Gone;
using testsupport::ReportFailures;
using Lines = std::vector<std::string>;

// The ids the recording module defines: each notes "<id>" in the global list `calls`, or
// "<id>(n, ...)" with the numbers it was given, and lasts 0.1 s.
inline std::string RecordingEffects() {
    // These names become the keys of the module's table, so looking up an effect that is not
    // listed gives nil. A test that expects a new effect to be recorded needs its id added here.
    const char* ids[] = {"ChipEatenByChocolate",
                         "ChipEatenByHotlava",
                         "FoodDestroy",
                         "FoodDestroyEaten",
                         "ActivateWithOmni",
                         "ActivateWithAltOmni",
                         "SuperchargeHighlight",
                         "ClamDestroy",
                         "BirdDestroy",
                         "FrogDestroy",
                         "WaferDestroy",
                         "GrassBallDestroy",
                         "GrassBallDoubleDestroy",
                         "GrassBallPinkDestroy",
                         "CoinDestroy",
                         "CookieDestroy",
                         "ChipDestroyByAltBomb",
                         "ChipDestroyByBomb",
                         "ChipDestroyByLine",
                         "ChipDestroyByMatch",
                         "DiamondCollectedDestroy",
                         "ChipSingularityDestroy",
                         "ChipEatenByMagicBox",
                         "ChipDestroyByHit",
                         "BombBombSecondColorSpawn",
                         "BombMineSecondColorSpawn",
                         "MineMineSecondColorSpawn",
                         "SingularityOldColorDestroy",
                         "SingularityNewColorSpawn",
                         "SingularityOldChipDestroy",
                         "SingularityNewBonusSpawn",
                         "PrelevelBoostOldChipDestroy",
                         "PrelevelBoostNewBonusSpawn",
                         "BoundsLevelDestroy",
                         "HoneyLevelDestroy",
                         "ChocolateLevelDestroy",
                         "StoneLevelDestroy",
                         "HotlavaLevelDestroy",
                         "FrozenLevelDestroy",
                         "FizzPurpleLevelDestroy",
                         "FizzBlueLevelDestroy",
                         "GumLevelDestroy",
                         "StatueLevelDestroy",
                         "LeafLevelDestroy",
                         "TileGoldenLevelDestroy",
                         "BoundsDestroy",
                         "HoneyDestroy",
                         "ChocolateDestroy",
                         "StoneDestroy",
                         "HotlavaDestroy",
                         "FrozenDestroy",
                         "FizzpurpleDestroy",
                         "FizzblueDestroy",
                         "CoverGumDestroy",
                         "StatueDestroy",
                         "StatueHide",
                         "CoverAquariumEmpty",
                         "CoverAquariumShake",
                         "CoverAquariumFishFliesOut",
                         "CoverAquariumDestroy",
                         "CoverAquariumLabelShake",
                         "CoverAquariumLabelSpawn",
                         "CoverAquariumLabelDestroy",
                         "LeafDestroy",
                         "CoverGardenDestroy",
                         "CoverDogDisappear",
                         "CoverChestDestroy",
                         "CoverDestroy",
                         "UngumChip",
                         "TripleBorderLevelDestroy",
                         "PlateDestroy",
                         "GoldTileDestroy",
                         "GrassTileDestroy",
                         "IceTileDestroy",
                         "TileGumDestroy",
                         "TileDestroy",
                         "DestroyEnergyCubeReciever",
                         "DestroyOnlyEnergyCubeReciever",
                         "DestroyJamReciever",
                         "DestroyOnlyJamReciever",
                         "RedButterflyDestroy",
                         "VioletButterflyDestroy",
                         "RedButterflyScoreDestroy",
                         "VioletButterflyScoreDestroy",
                         "RedButterFlyLevelDestroy",
                         "VioletButterFlyLevelDestroy",
                         "ShakeButterfly1",
                         "ShakeButterfly2",
                         "ShakeButterfly3",
                         "RoadRepair",
                         "RoadRepairProjectile",
                         "GoldTileUsedForRoadRepair",
                         "Reshuffle",
                         "ChipMoveReshuffle",
                         "JamFlows",
                         "HiddenJamFlows",
                         "EnergycubeFlows",
                         "HiddenEnergycubeFlows",
                         "VolcanoChocolateActive",
                         "VolcanoHotlavaActive",
                         "VolcanoParticalSpawn",
                         "ChocolateGrowWithDelay",
                         "ChocolateGrow",
                         "HotlavaGrowWithDelay",
                         "HotlavaGrow",
                         "HotlavaLevelGrow",
                         "GrassGrow",
                         "Earlier"};
    // The literal stops right after the opening brace of a Lua table constructor, so the ids can
    // be spliced in as its elements before the next literal closes it.
    std::string source = R"lua(
local fx = require("core.fx")
calls = {}
local effects = {}
for _, name in ipairs({)lua";
    // Each id becomes a quoted Lua string followed by a comma. Lua accepts the comma after the
    // last element, and the ids are not escaped, so they must hold no quotes or backslashes.
    for (const char* id : ids)
        source += "\"" + std::string(id) + "\",";
    // A call is noted when the effect function is called, not when its wait is over. Arguments
    // that are not numbers are skipped, and ipairs stops at the first nil, so numbers behind a nil
    // are not noted. With %g a whole value loses its fraction: CoinDestroy called with a table,
    // 2.0 and 0.5 is noted as "CoinDestroy(2, 0.5)", and with the table alone as "CoinDestroy".
    source += R"lua(}) do
    effects[name] = function(...)
        local numbers = {}
        for _, value in ipairs({...}) do
            if type(value) == "number" then
                numbers[#numbers + 1] = string.format("%g", value)
            end
        end
        if #numbers > 0 then
            calls[#calls + 1] = name .. "(" .. table.concat(numbers, ", ") .. ")"
        else
            calls[#calls + 1] = name
        end
        return fx.wait(0.1)
    end
end
return effects
)lua";
    return source;
}

// Both symbols are empty compounds: they can be found by name but bring no children of their own.
// The result is filled by position, so its order must follow the members of OwnContent, with the
// bundle first and the effects source second.
inline FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    writer.symbol("GameField.CoverStatue_0_1", writer.compound({}));
    return {writer.content(), RecordingEffects(), ""};
}

// Tests derive from this class and pass raw engine pointers to its helpers. A pointer handed to a
// chip, cover or tile helper is disposed in TearDown, so a test must not dispose it itself or
// register it twice.
class DestructionFixture : public ::testing::Test {
protected:
    // The crash reports are cleared after the harness has started, so a report left by an earlier
    // test or by the start itself is not counted. The corner is loaded after that, and whatever
    // its loading reports stays visible to the test.
    void SetUp() override {
        harness.start();
        CrashHandler::clear();
        harness.showCorner(board->engine, 3, 3);
    }
    // The field is reset while the loose engine objects are still alive, because the field's
    // objects were made from them. Disposing the chips or covers first would leave the field
    // holding objects whose engine side is gone during the reset.
    void TearDown() override {
        field().reset();
        for (Chip* chip : loose)
            chip->dispose();
        for (Cover* cover : looseCovers)
            cover->dispose();
        for (Tile* tile : looseTiles)
            tile->dispose();
        for (Subchip* subchip : looseSubchips)
            subchip->dispose();
        // The board is declared after the harness and so is destroyed before it. Without this line
        // the field would keep a pointer to an engine that no longer exists while the harness is
        // torn down.
        field().engine = nullptr;
        CrashHandler::clear();
    }

    GameField& field() { return harness.field(); }
    // The pointer is dereferenced unchecked, so row and column must name a cell of the 4 x 4
    // board, 0 to 3 each.
    EngineCell& cell(int32_t row, int32_t column) { return *board->cell(row, column); }
    // The cell must hold a chip, as its pointer is not checked either.
    Chip& chipAt(int32_t row, int32_t column) { return *cell(row, column).currentChip; }
    ChipObject* objectOf(const Chip& chip) { return field().cells().getObjectMapping(chip); }
    const EngineColor* slot(int32_t index) { return board->engine.colors().atIndex(index); }

    // A chip off the board with an object of its own on the field; disposed after the test.
    Chip& shownChip(Chip* chip) {
        // The chip is registered first, then its object is created, put on the field and finally
        // tied to the chip. The factory's result is dereferenced at once, so the chip must be of a
        // kind for which the factory makes an object.
        loose.push_back(chip);
        ChipObject* object = ChipFactory::createChipFromEngineChip(&field(), *chip);
        field().addObject(*object);
        field().cells().adoptChipObject(*object, *chip);
        return *chip;
    }
    // A chip off the board without an object.
    Chip& hiddenChip(Chip* chip) {
        // Registering is all that happens here: the field is told nothing about the chip, yet
        // TearDown still disposes it.
        loose.push_back(chip);
        return *chip;
    }
    // A cover or tile off the board with an object of its own placed on the cell (a cover
    // rides on the cell's chip object as its kind says); disposed after the test.
    template <class Kind>
    Kind& shownCover(Kind* cover, int32_t row = 1, int32_t column = 1) {
        // Kind must derive from Cover, since the list stores base pointers, while the caller gets
        // its own type back. The default cell (1, 1) is the middle of the loaded 3 x 3 corner.
        looseCovers.push_back(cover);
        field().cells().createCoverEntity(cell(row, column), cover);
        return *cover;
    }
    template <class Kind>
    Kind& shownTile(Kind* tile, int32_t row = 1, int32_t column = 1) {
        looseTiles.push_back(tile);
        field().cells().createTileEntity(cell(row, column), tile);
        return *tile;
    }
    // A plate put on the board at the side of the unloaded cell (3, column), shown by loading
    // that cell; the board disposes it.
    template <class Kind>
    Kind& shownPlate(Kind* plate, int32_t column = 0) {
        // The plate has to be on the border before the cell is loaded, since loading is what shows
        // it. Row 3 is left out by SetUp, so the cell is still unloaded on the first call; a
        // second plate in the same test needs another column.
        board->field.borderSet.getOrCreateBorder(3, column, Side::Right)
            ->putPlate(board->field, plate);
        field().cells().loadCell(3, column);
        return *plate;
    }
    // The colour is set before the chip is shown because the object is created from the chip as it
    // is at that moment.
    Chip& normal(int32_t color = 0) {
        NormalChip* chip = NormalChip::Make(board->field);
        chip->withColor(slot(color));
        return shownChip(chip);
    }
    // The partner serves only the meld and is disposed here. The returned bomb is in no list yet,
    // so the caller must pass it to shownChip or hiddenChip to have it disposed.
    BombChip* superBomb() {
        BombChip* bomb = BombChip::Make(board->field);
        BombChip* partner = BombChip::Make(board->field);
        bomb->meldWithBomb(*partner);
        partner->dispose();
        return bomb;
    }
    // Works as superBomb does, with the same duty for the caller to register the result.
    MineChip* superMine() {
        MineChip* mine = MineChip::Make(board->field);
        MineChip* partner = MineChip::Make(board->field);
        mine->meldWithMine(*partner);
        partner->dispose();
        return mine;
    }

    // The effects run since the last call.
    Lines takeEffects() { return harness.takeRecordedEffects(); }
    Lines questTypes() { return harness.takeQuestTypes(); }
    // Opens the cause (a chip event with its chip for CHIP_EVENT), runs `body`, closes it.
    void within(int32_t cause, const ChipEvent* event, Chip* eventChip,
                const std::function<void()>& body) {
        // A cause of 0 runs the body with no cause opened, and the event and chip are used only
        // for CHIP_EVENT. That case goes through the field's own begin call instead of opening the
        // context directly.
        if (cause == EventContext::CHIP_EVENT)
            field().onChipTriggersEventBegin(eventChip, event);
        else if (cause != 0)
            field().eventContext.begin(cause);
        body();
        // The same tests as above pick the matching close, so begin and end stay paired. An ASSERT
        // that fails inside the body leaves only the body, and the cause is still closed.
        if (cause == EventContext::CHIP_EVENT)
            field().onChipTriggersEventEnd();
        else if (cause != 0)
            field().eventContext.end();
    }

    // Must stay above the board: members are destroyed in reverse order, and TearDown's clearing
    // of the engine pointer relies on the field still being there.
    FieldHarness harness{Content()};
    // Row 3 and column 3 stay unloaded.
    std::unique_ptr<AsciiBoard> board = std::make_unique<AsciiBoard>(R"(
        a b c d
        b c d a
        c d a b
        d a b c
    )");
    std::vector<Chip*> loose;
    std::vector<Cover*> looseCovers;
    std::vector<Tile*> looseTiles;
    // No helper above fills this list; a test that makes a subchip off the board adds it here to
    // have it disposed.
    std::vector<Subchip*> looseSubchips;
};

}  // namespace match3::destruction_test
