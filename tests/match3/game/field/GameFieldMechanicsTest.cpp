// What a field shows for special chips and the board's mechanics, on an ASCII board whose
// upper left 3 x 3 cells are loaded, against a recording effects module: chips losing a
// level, clams, birds, conversions, containers' spawns, belts (in, out and through portals),
// gum and tile growth, the dig marker and fizz explosions.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/SnailChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/decor/DigMarker.h"
#include "match3/engine/field/portal/PortalNodes.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/trigger/EventExplosion.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/game/EventContext.h"
#include "match3/game/field/FieldTestWatches.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/ChipViewKinds.h"
#include "match3/game/field/chip/ChipViewSpecial.h"
#include "match3/game/field/chip/chipObjects/ChipObjectBird.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/decor/DigMarkerObject.h"
#include "match3/game/field/mechanics/MechanicsReports.h"
#include "match3/game/field/object/IFieldObjectListener.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testing::AsciiBoard;
using testsupport::FieldHarness;
using testsupport::Gone;
using testsupport::ReportFailures;
using Lines = std::vector<std::string>;

// Each id notes "<id>(<numbers and texts>)" in the global list `calls` and lasts 0.1 s.
FieldHarness::OwnContent Content() {
    // The recorder notes the ids listed here. Several, such as WaveSpawnTile and WaveDestroyTile,
    // appear in no expected list below; they are listed so that a field picking the general effect
    // instead of the one for a tile's kind would leave a note and fail the comparison.
    const std::vector<std::string> ids = {"FrogLevelDestroy",
                                          "WaferLevelDestroy",
                                          "EggLevelDestroy",
                                          "CookieLevelDestroy",
                                          "GrassBallLevelDestroy",
                                          "GrassBallDoubleLevelDestroy",
                                          "GrassBallPinkLevelDestroy",
                                          "ClamOpen",
                                          "ClamClose",
                                          "SnailConvert",
                                          "EggConvert",
                                          "EggSpawnsChip",
                                          "SnailSpawnsChip",
                                          "HideObject",
                                          "BusketSpawnAppear",
                                          "WaveSpawnHoney",
                                          "WaveDestroyCover",
                                          "WaveSpawnTile",
                                          "WaveSpawnJamTile",
                                          "WaveDestroyTile",
                                          "WaveDestroyJamTile",
                                          "WaveDestroyGrassTile",
                                          "WaveSpawnGrassTile",
                                          "BeltTo",
                                          "BeltIn",
                                          "BeltThrough",
                                          "ChipBeltOut",
                                          "PortalSource",
                                          "PortalTarget",
                                          "BeltPortalSource",
                                          "BeltPortalTarget",
                                          "GumCoverGrow",
                                          "GumTileGrow",
                                          "GumChip",
                                          "GrassGrow",
                                          "GoldGrow",
                                          "FizzPurpleExplodes",
                                          "FizzBlueExplodes",
                                          "AltBombExplodeCell",
                                          "DigMarkerAppear",
                                          "DigMarkerRemove"};
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(), testsupport::RecordingEffectsModule(ids), ""};
}

// Joins a field from the harness with an engine board. Most tests make pieces off the board, call
// the field's report methods directly as the engine would, and then compare the recorded effects
// and the mapping from engine pieces to objects.
class GameFieldMechanicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        CrashHandler::clear();
        // Both links leave through a right side and enter through a left one: the normal portal
        // leads from row 0, column 2 to row 2, column 0, the belt's own from row 2, column 2 to
        // row 0, column 0. All four ends lie in the loaded corner, and the belt test looks the
        // links up by these source cells.
        board->field.portals().addLink("normal", 0, 2, Side::Right, 2, 0, Side::Left);
        board->field.portals().addLink("belt", 2, 2, Side::Right, 0, 0, Side::Left);
        harness.showCorner(board->engine, 3, 3);
    }
    void TearDown() override {
        // The field is reset before any piece is disposed, so that its objects and mappings do not
        // outlive the chips, covers and tiles they refer to.
        field().reset();
        for (Chip* chip : loose)
            chip->dispose();
        for (Cover* cover : looseCovers)
            cover->dispose();
        for (Tile* tile : looseTiles)
            tile->dispose();
        // The board is declared after the harness and is therefore destroyed first. Clearing the
        // pointer keeps the field from holding a dead engine while the harness goes down.
        field().engine = nullptr;
        CrashHandler::clear();
    }

    GameField& field() { return harness.field(); }
    EngineCell& cell(int32_t row, int32_t column) { return *board->cell(row, column); }
    // Gives null for a chip that has no object, which several tests rely on to check that nothing
    // is shown.
    ChipObject* objectOf(const Chip& chip) { return field().cells().getObjectMapping(chip); }

    // A chip off the board with an object of its own; disposed after the test.
    template <class Kind>
    Kind& shown(Kind* chip) {
        // The object is made from the chip, then added to the field, then mapped to the chip.
        // Without the last step objectOf() would not find it, and reports about the chip would act
        // as if it had no object.
        loose.push_back(chip);
        ChipObject* object = ChipFactory::createChipFromEngineChip(&field(), *chip);
        field().addObject(*object);
        field().cells().adoptChipObject(*object, *chip);
        return *chip;
    }
    // A chip known to the engine side only. It has no object until a report makes the field create
    // one, so it serves both for pieces out of view and for pieces about to appear.
    template <class Kind>
    Kind& hidden(Kind* chip) {
        loose.push_back(chip);
        return *chip;
    }
    Chip& normal() { return shown<Chip>(NormalChip::Make(board->field)); }
    // Registers the tile for disposal and makes no object; a test that needs one calls
    // createTileEntity() or sends a report that creates it.
    template <class Kind>
    Kind& looseTile(Kind* tile) {
        looseTiles.push_back(tile);
        return *tile;
    }
    // Like looseTile(), this makes no object. The cover is not put into any cell's covers either,
    // so TearDown can dispose it directly.
    CoverBound& looseCover(int32_t type) {
        CoverBound* cover = CoverBound::Make(board->field, type, 0, false);
        looseCovers.push_back(cover);
        return *cover;
    }
    // Waits the view time in steps of 0.05 s, each followed by an object pass.
    void wait(double seconds) {
        // The small tolerance absorbs rounding in the repeated additions. For 0.2 the loop runs at
        // t = 0, 0.05, 0.1 and 0.15, four steps; a sum landing just below 0.2 would otherwise add
        // a fifth.
        for (double t = 0; t < seconds - 1e-9; t += 0.05) {
            field().update(0.05);
            field().update(0);
        }
    }

    // Hands over the notes made since the last call and leaves the list empty. Tests also call it
    // for that alone, to drop the notes of their own preparations.
    Lines takeEffects() { return harness.takeRecordedEffects(); }

    FieldHarness harness{Content()};
    // Row 3 and column 3 stay unloaded.
    std::unique_ptr<AsciiBoard> board = std::make_unique<AsciiBoard>(R"(
        a b c d
        b c d a
        c d a b
        d a b c
    )");
    // TearDown disposes whatever is in these three lists, so a piece listed here must not be
    // disposed by the test as well. A piece that a test disposes itself, like the frozen cover
    // below, stays out of them.
    std::vector<Chip*> loose;
    std::vector<Cover*> looseCovers;
    std::vector<Tile*> looseTiles;
};

// Chips with levels.

TEST_F(GameFieldMechanicsTest, AChipLosingALevelRunsItsEffectWithTheOldLevelAndShowsOneLess) {
    // One row for each kind of chip with levels: `make` builds the chip with its object, `report`
    // sends the matching level report, and `shownLevel` reads the level from the view, not from
    // the engine chip.
    struct Case {
        const char* name;
        std::function<Chip&()> make;
        std::function<void(Chip&)> report;
        std::function<int32_t(ChipObject&)> shownLevel;
        Lines effects;
    };
    GameField& f = field();
    // A view of the wrong kind makes the cast null and gives -1 both before and after the report.
    // The check for one less then expects -2 and fails, so a wrong view cannot pass unnoticed.
    auto levelOf = [](auto* view) { return view ? view->level : -1; };
    // The number in each expected effect is the level before the loss: a grass ball of type 1 made
    // with level 2 must note GrassBallDoubleLevelDestroy(2) while its view ends at 1. The three
    // grass ball rows share one report and differ only in the effect chosen by type.
    const Case cases[] = {
        {"grass ball of type 1",
         [&]() -> Chip& { return shown<Chip>(GrassBallChip::Make(board->field, 1, 2)); },
         [&](Chip& c) { f.onChipLevelDestroy(&c); },
         [&](ChipObject& o) { return levelOf(dynamic_cast<ChipViewGrassBall*>(o.view())); },
         {"GrassBallDoubleLevelDestroy(2)"}},
        {"grass ball of type 0 has no type name",
         [&]() -> Chip& { return shown<Chip>(GrassBallChip::Make(board->field, 0, 2)); },
         [&](Chip& c) { f.onChipLevelDestroy(&c); },
         [&](ChipObject& o) { return levelOf(dynamic_cast<ChipViewGrassBall*>(o.view())); },
         {"GrassBallLevelDestroy(2)"}},
        {"grass ball of type 2",
         [&]() -> Chip& { return shown<Chip>(GrassBallChip::Make(board->field, 2, 1)); },
         [&](Chip& c) { f.onChipLevelDestroy(&c); },
         [&](ChipObject& o) { return levelOf(dynamic_cast<ChipViewGrassBall*>(o.view())); },
         {"GrassBallPinkLevelDestroy(1)"}},
        {"frog",
         [&]() -> Chip& { return shown<Chip>(FrogChip::Make(board->field, 0, 2)); },
         [&](Chip& c) { f.onChipFrogLevelDestroy(static_cast<FrogChip*>(&c)); },
         [&](ChipObject& o) { return levelOf(dynamic_cast<ChipViewFrog*>(o.view())); },
         {"FrogLevelDestroy(2)"}},
        {"wafer",
         [&]() -> Chip& { return shown<Chip>(WaferChip::Make(board->field, 3)); },
         [&](Chip& c) { f.onChipWaferLevelDestroy(static_cast<WaferChip*>(&c)); },
         [&](ChipObject& o) { return levelOf(dynamic_cast<ChipViewWafer*>(o.view())); },
         {"WaferLevelDestroy(3)"}},
        {"egg",
         [&]() -> Chip& { return shown<Chip>(EngineChipEgg::Make(board->field, 2, 1, 1)); },
         [&](Chip& c) { f.onChipEggLevelDestroy(static_cast<EngineChipEgg*>(&c)); },
         [&](ChipObject& o) { return levelOf(dynamic_cast<ChipViewEgg*>(o.view())); },
         {"EggLevelDestroy(2)"}},
        {"cookie",
         [&]() -> Chip& { return shown<Chip>(CookieChip::Make(board->field, 2)); },
         [&](Chip& c) { f.onChipCookieLevelDestroy(static_cast<CookieChip*>(&c)); },
         [&](ChipObject& o) { return levelOf(dynamic_cast<ChipViewCookie*>(o.view())); },
         {"CookieLevelDestroy(2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chip& chip = c.make();
        ChipObject& object = *objectOf(chip);
        // Read before the report, because the view is expected to change during the call itself;
        // no update runs between the report and the second reading.
        const int32_t before = c.shownLevel(object);
        // Drops anything noted while the chip and its object were being made, so the comparison
        // sees the report's effects alone.
        takeEffects();
        c.report(chip);
        EXPECT_EQ(takeEffects(), c.effects);
        EXPECT_EQ(c.shownLevel(object), before - 1);
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// Three ways to have nothing to show: a grass ball without an object, a chip with an object whose
// view is not a grass ball, and a wafer without an object. None of them counts as an error, so the
// log must hold no failure either.
TEST_F(GameFieldMechanicsTest, ALevelLostWithoutAnObjectOrByAnotherKindShowsNothing) {
    testing_support::LogCapture capture;
    Chip& ball = hidden<Chip>(GrassBallChip::Make(board->field, 1, 2));
    field().onChipLevelDestroy(&ball);
    field().onChipLevelDestroy(&normal());
    field().onChipWaferLevelDestroy(&hidden(WaferChip::Make(board->field, 2)));
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_TRUE(ReportFailures(capture).empty());
}

TEST_F(GameFieldMechanicsTest, AGrassBallOfAnUnknownTypeIsRefusedWithItsLevelKept) {
    testing_support::LogCapture capture;
    Chip& ball = shown<Chip>(GrassBallChip::Make(board->field, 1, 2));
    auto* view = dynamic_cast<ChipViewGrassBall*>(objectOf(ball)->view());
    ASSERT_NE(view, nullptr);
    // The type is changed in the view while the engine chip keeps type 1. The refusal therefore
    // shows that the effect is chosen from the view's type.
    view->type = 7;
    field().onChipLevelDestroy(&ball);
    EXPECT_TRUE(takeEffects().empty());
    // Still 2, so a refused report must not lower the level: effect and level change together or
    // not at all.
    EXPECT_EQ(view->level, 2);
    // Asserted, not just expected, because the next line reads element 0 and would run past the
    // end of an empty list.
    ASSERT_EQ(ReportFailures(capture).size(), 1u);
    EXPECT_NE(ReportFailures(capture)[0].find("Unknown grass ball type"), std::string::npos);
}

TEST_F(GameFieldMechanicsTest, AClamShowsItsNewStateAndRunsOpenOrClose) {
    auto& clam = shown(EngineChipClam::Make(board->field, false));
    auto* view = dynamic_cast<ChipViewClam*>(objectOf(clam)->view());
    ASSERT_NE(view, nullptr);
    // Both reports pass the same chip, which the test leaves as it was made; what differs between
    // the two calls is the flag. The effects are read once at the end, so their order is checked
    // too.
    field().onChipClamToggle(&clam, true);
    EXPECT_TRUE(view->open);
    field().onChipClamToggle(&clam, false);
    EXPECT_FALSE(view->open);
    EXPECT_EQ(takeEffects(), (Lines{"ClamOpen()", "ClamClose()"}));
}

TEST_F(GameFieldMechanicsTest, ABirdsLevelReportsWakeItAndPutItBackToSleep) {
    auto& bird = shown(EngineChipBird::Make(board->field, 1));
    auto* object = dynamic_cast<ChipObjectBird*>(objectOf(bird));
    ASSERT_NE(object, nullptr);
    // Fixes the starting point: a bird already awake would make the waking check below
    // meaningless.
    ASSERT_EQ(object->state(), ChipObjectBird::STATE_SLEEPING);
    field().onChipBirdLevelDestroy(&bird);
    EXPECT_EQ(object->state(), ChipObjectBird::STATE_WAKING_UP);
    // No time passes between the two reports, so this one arrives while the object is still waking
    // up. It must turn straight to going to sleep without waiting for the waking to finish.
    field().onChipBirdLevelRestored(&bird);
    EXPECT_EQ(object->state(), ChipObjectBird::STATE_GOING_TO_SLEEP);
    EXPECT_FALSE(object->willLurk());
}

// Containers.

TEST_F(GameFieldMechanicsTest, ConversionsRunAsDeathEffectsSoTheObjectOutlivesItsChip) {
    // Each row pairs a container with the report that starts its conversion and the effect that
    // must become its object's death effect.
    struct Case {
        const char* name;
        std::function<Chip&()> make;
        std::function<void(Chip&)> report;
        const char* effect;
    };
    GameField& f = field();
    const Case cases[] = {
        {"snail", [&]() -> Chip& { return shown<Chip>(SnailChip::Make(board->field, 1, 2)); },
         [&](Chip& c) { f.onChipSnailConvertBegins(static_cast<SnailChip*>(&c)); },
         "SnailConvert()"},
        {"egg", [&]() -> Chip& { return shown<Chip>(EngineChipEgg::Make(board->field, 0, 1, 2)); },
         [&](Chip& c) { f.onChipEggConvertBegins(static_cast<EngineChipEgg*>(&c)); },
         "EggConvert()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chip& chip = c.make();
        ChipObject* object = objectOf(chip);
        // The watch is set while the object is certainly alive. Afterwards the raw `object`
        // pointer may be used only until the wait below, since the object is expected to be gone
        // by then.
        Gone gone(*object);
        c.report(chip);
        EXPECT_EQ(takeEffects(), Lines{c.effect});
        // The conversion effect has to be in place as the death effect before the chip decays,
        // because it is what keeps the object on the board after that.
        EXPECT_NE(object->deadFX(), nullptr);
        // The decay report would let the object go. The zero update then gives the field a chance
        // to remove it at once, so a missing death effect would show up in the next check.
        field().onChipDecays(&chip);
        field().update(0);
        EXPECT_FALSE(gone.gone()) << "shown until its 0.1 s effect ends";
        // Four steps of 0.05 s, comfortably longer than the effect's 0.1 s.
        wait(0.2);
        EXPECT_TRUE(gone.gone());
    }
}

TEST_F(GameFieldMechanicsTest, AContainersChipRunsTheEggEffectOnlyInsideAnEggBracket) {
    // The brackets are the events open when the chip is spawned, outermost first. They nest, and
    // the innermost decides: an egg inside a snail gives the egg effect, a snail inside an egg the
    // snail one. No bracket, or one of another event, falls back to the snail effect.
    struct Case {
        const char* name;
        std::vector<const ChipEvent*> brackets;
        const char* effect;
    };
    const Case cases[] = {
        {"no bracket", {}, "SnailSpawnsChip()"},
        {"egg", {&ChipEvent::EggConverts}, "EggSpawnsChip()"},
        {"snail", {&ChipEvent::SnailConverts}, "SnailSpawnsChip()"},
        {"another event", {&ChipEvent::BombExplosion}, "SnailSpawnsChip()"},
        {"egg inside a snail",
         {&ChipEvent::SnailConverts, &ChipEvent::EggConverts},
         "EggSpawnsChip()"},
        {"snail inside an egg",
         {&ChipEvent::EggConverts, &ChipEvent::SnailConverts},
         "SnailSpawnsChip()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chip& container = normal();
        for (const ChipEvent* event : c.brackets)
            field().onChipTriggersEventBegin(&container, event);
        takeEffects();
        // Made without an object, since creating one is the job of the report under test.
        Chip& spawned = hidden<Chip>(NormalChip::Make(board->field));
        field().onChipContainerSpawnsChip(&cell(1, 2), &spawned);
        Lines effects = takeEffects();
        // Asserted because back() on an empty list is undefined. Only the last note is compared,
        // which leaves room for other effects before it.
        ASSERT_FALSE(effects.empty());
        EXPECT_EQ(effects.back(), c.effect);
        ChipObject* object = objectOf(spawned);
        ASSERT_NE(object, nullptr);
        // The cell is row 1, column 2, so x is 2 * 114 = 228 and y is 1 * 114 = 114. The unequal
        // indices would expose swapped axes.
        EXPECT_DOUBLE_EQ(object->x(), 2 * 114.0);
        EXPECT_DOUBLE_EQ(object->y(), 114.0);
        // Closes as many events as this case opened. One left open would be the innermost bracket
        // of the next case and could decide its effect.
        for (size_t i = 0; i < c.brackets.size(); ++i)
            field().onChipTriggersEventEnd();
    }
}

TEST_F(GameFieldMechanicsTest, AContainersChipOutOfViewGetsNoObject) {
    Chip& spawned = hidden<Chip>(NormalChip::Make(board->field));
    // Row 3, column 3 lies outside the loaded 3 x 3 corner, so the report must create neither an
    // object nor an effect.
    field().onChipContainerSpawnsChip(&cell(3, 3), &spawned);
    EXPECT_EQ(objectOf(spawned), nullptr);
    EXPECT_TRUE(takeEffects().empty());
}

TEST_F(GameFieldMechanicsTest, AContainersCoverReplacesTheOldOneWithItsDeathAndAppears) {
    CoverBound& old = looseCover(CoverBound::TYPE_BOUND);
    field().cells().createCoverEntity(cell(1, 1), &old);
    // Taken before the report, because the report drops the mapping from the old cover and its
    // object could not be found through it later.
    Gone oldGone(*field().cells().getObjectMapping(old));
    CoverBound& honey = looseCover(CoverBound::TYPE_HONEY);
    field().onChipContainerSpawnsCover(&cell(1, 1), &old, &honey);
    // The order matters: the old cover's destruction is noted before the honey's spawn.
    EXPECT_EQ(takeEffects(), (Lines{"WaveDestroyCover()", "HideObject()", "WaveSpawnHoney()"}));
    EXPECT_EQ(field().cells().getObjectMapping(old), nullptr);
    ASSERT_NE(field().cells().getObjectMapping(honey), nullptr);
    EXPECT_EQ(field().cells().coverLoadRequests(honey), 1);
    // The mapping is already empty here while the object still exists: the cover counts as
    // replaced at once, but its picture stays until the 0.1 s effects have run.
    EXPECT_FALSE(oldGone.gone());
    wait(0.2);
    EXPECT_TRUE(oldGone.gone());
    // Unmaps the honey and lets its object go before TearDown disposes the cover itself.
    field().cells().removeCoverEntity(honey)->allowRemove();
}

TEST_F(GameFieldMechanicsTest, AContainersTileReplacesTheOldOneWithItsDeathAndAppears) {
    auto& old = looseTile(TileEngineJam::Make(board->field));
    field().cells().createTileEntity(cell(1, 1), &old);
    auto& grass = looseTile(TileEngineGrass::Make(board->field));
    field().onChipContainerSpawnsTile(&cell(1, 1), &old, &grass);
    // Each effect follows the kind of its own tile: the jam goes with the jam variant and the
    // grass comes with the grass variant, not with the general tile effects.
    EXPECT_EQ(takeEffects(), (Lines{"WaveDestroyJamTile()", "WaveSpawnGrassTile()"}));
    EXPECT_EQ(field().cells().getObjectMapping(old), nullptr);
    EXPECT_NE(field().cells().getObjectMapping(grass), nullptr);
    // Out of view only the old object goes.
    auto& far = looseTile(TileEngineJam::Make(board->field));
    // A null old tile is accepted here, as in a cell that had none.
    field().onChipContainerSpawnsTile(&cell(3, 3), nullptr, &far);
    EXPECT_EQ(field().cells().getObjectMapping(far), nullptr);
    field().cells().removeTileEntity(grass)->allowRemove();
}

// Belts.

TEST_F(GameFieldMechanicsTest, BeltMovesAsTheLoadedCellsAndTheLinkSay) {
    // A row gives the move, the portal used, whether the chip already has an object, the effects
    // expected, and whether the chip must have an object once the report returns.
    struct Case {
        const char* name;
        int32_t fromRow, fromColumn, toRow, toColumn;
        // 0 no link, 1 the "normal" portal, 2 the belt's own portal.
        int link;
        bool withObject;
        Lines effects;
        bool mappedAfter;
    };
    // BeltTo carries the target's position: row 1, column 2 gives (228,114). BeltIn carries the
    // step from source to target: column 3 to column 2 gives (-114,0), row 3 to row 2 gives
    // (0,-114). BeltThrough carries one cell to the right, the side by which both portals are
    // left, and not the distance between the two ends.
    const Case cases[] = {
        {"both loaded", 1, 1, 1, 2, 0, true, {"BeltTo(228,114)"}, true},
        {"both loaded, made first", 1, 1, 2, 1, 0, false, {"BeltTo(114,228)"}, true},
        {"into view", 1, 3, 1, 2, 0, false, {"BeltIn(-114,0)"}, true},
        {"into view from below", 3, 1, 2, 1, 0, false, {"BeltIn(0,-114)"}, true},
        {"out of view", 1, 2, 1, 3, 0, true, {"ChipBeltOut()"}, false},
        {"neither loaded", 3, 2, 3, 3, 0, false, {}, false},
        {"normal portal",
         0,
         2,
         2,
         0,
         1,
         true,
         {"BeltThrough(114,0)", "PortalSource(0.3,0)", "PortalSource(0.3,1)", "PortalTarget(0.3,0)",
          "PortalTarget(0.3,1)"},
         true},
        {"belt portal",
         2,
         2,
         0,
         0,
         2,
         true,
         {"BeltThrough(114,0)", "BeltPortalSource(0.3,0)", "BeltPortalSource(0.3,1)",
          "BeltPortalTarget(0.3,0)", "BeltPortalTarget(0.3,1)"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chip& chip = c.withObject ? normal() : hidden<Chip>(NormalChip::Make(board->field));
        // The chip was made off the board, so its cell is set by hand to the target, as if the
        // engine had already moved it when the report comes.
        chip.currentCell = &cell(c.toRow, c.toColumn);
        PortalNodeLink* link = nullptr;
        if (c.link != 0) {
            // Both links start at the right side of the row's source cell, so one lookup serves
            // either portal; a row without a link passes null.
            const PortalNode* node =
                board->field.portals().findPortal(c.fromRow, c.fromColumn, Side::Right);
            ASSERT_NE(node, nullptr);
            link = node->sourceLink;
        }
        takeEffects();
        field().onBeltMoveBegin();
        field().onBeltMovesChip(&cell(c.fromRow, c.fromColumn), &cell(c.toRow, c.toColumn), &chip,
                                link);
        Lines effects = takeEffects();
        // Each portal end shows two sprites (bottom, then top), each given its index.
        EXPECT_EQ(effects, c.effects);
        EXPECT_EQ(objectOf(chip) != nullptr, c.mappedAfter);
        // The chip never sat in that cell's chips, so the pointer is cleared again before the chip
        // is disposed in TearDown.
        chip.currentCell = nullptr;
        // Null for the rows that end out of view, whose chips are no longer mapped or never were.
        if (ChipObject* object = field().cells().removeChipEntity(chip))
            object->allowRemove();
        field().update(0);
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

TEST_F(GameFieldMechanicsTest, AChipLeavingTheViewFallsOutAndTakesItsRidingCoversAlong) {
    Chip& chip = normal();
    CoverBound* frozen = CoverBound::Make(board->field, CoverBound::TYPE_FROZEN, 0, false);
    // The cover already rides in the target cell, as it would after the engine's move. That cell
    // is not loaded, so the cover's object is created by hand.
    cell(1, 3).covers.put(board->field, frozen);
    field().cells().createCoverEntity(cell(1, 3), frozen);
    Gone coverGone(*field().cells().getObjectMapping(*frozen));
    Gone chipGone(*objectOf(chip));
    // Kept as a plain pointer because the report unmaps the chip; the object itself lives on until
    // its effect ends.
    ChipObject* object = objectOf(chip);
    chip.currentCell = &cell(1, 3);
    field().onBeltMovesChip(&cell(1, 2), &cell(1, 3), &chip, nullptr);
    // One note for the chip and one for the frozen cover, which leaves in the same way as the chip
    // it rides on.
    EXPECT_EQ(takeEffects(), (Lines{"ChipBeltOut()", "ChipBeltOut()"}));
    EXPECT_EQ(objectOf(chip), nullptr);
    EXPECT_EQ(field().cells().getObjectMapping(*frozen), nullptr);
    ASSERT_NE(object->movement.queue(), nullptr);
    EXPECT_DOUBLE_EQ(object->movement.queue()->travelTime, 0.3);
    EXPECT_FALSE(chipGone.gone());
    // The movement would take 0.3 s, yet both objects must be gone after 0.2 s. The end of the 0.1
    // s effect removes them, not the end of the travel.
    wait(0.2);
    EXPECT_TRUE(chipGone.gone());
    EXPECT_TRUE(coverGone.gone());
    chip.currentCell = nullptr;
    // This cover is in a cell and not in looseCovers, so the test takes it out of the cell before
    // disposing it; otherwise the cell would keep a pointer to a disposed cover.
    cell(1, 3).covers.extract(board->field, frozen);
    frozen->dispose();
}

TEST_F(GameFieldMechanicsTest, EveryBeltMoveHoldsTheEngineEvenWithoutChips) {
    field().onBeltMoveBegin();
    field().onBeltMoveEnd();
    // No chip is reported between begin and end, so the delay comes from the belt move alone. The
    // check is a lower bound, so a longer hold passes as well.
    EXPECT_GE(field().clock().engineDelay(), 0.35);
}

// Growth.

TEST_F(GameFieldMechanicsTest, GumGrowthKeepsItsCauseBalancedWithOrWithoutAnObject) {
    struct Case {
        const char* name;
        int32_t row, column;
        bool tile;
        Lines effects;
    };
    // The rows out of view expect no effects, and the loop reads an empty list as out of view when
    // it decides whether an object or a load request must exist.
    const Case cases[] = {
        // The cell's chip is gummed again.
        {"cover in view", 1, 1, false, {"GumCoverGrow()", "GumChip()"}},
        {"cover out of view", 3, 3, false, {}},
        {"tile in view", 1, 1, true, {"GumTileGrow()"}},
        {"tile out of view", 3, 3, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineCell& at = cell(c.row, c.column);
        if (c.tile) {
            auto& gum = looseTile(TileEngineGum::Make(board->field));
            field().onGumTileGrowBegin(&at, &gum);
            // Holds for the rows out of view too: the cause is opened whether or not there is
            // anything to show, so that the end report always has one to close.
            EXPECT_EQ(field().eventContext.current(), EventContext::GUM_GROW);
            field().onGumTileGrowEnd(&at);
            EXPECT_EQ(field().cells().getObjectMapping(gum) != nullptr, !c.effects.empty());
            // Released inside the loop, so the next row starts with no gum shown in the cell.
            if (CellLayerObject* object = field().cells().removeTileEntity(gum))
                object->allowRemove();
        } else {
            CoverBound& gum = looseCover(CoverBound::TYPE_GUM);
            field().onGumCoverGrowBegin(&at, &gum);
            EXPECT_EQ(field().eventContext.current(), EventContext::GUM_GROW);
            field().onGumCoverGrowEnd(&at);
            EXPECT_EQ(field().cells().coverLoadRequests(gum), c.effects.empty() ? 0 : 1);
            if (CellLayerObject* object = field().cells().removeCoverEntity(gum))
                object->allowRemove();
        }
        // Zero means that no cause is left open. A begin without its matching end would mark later
        // events as caused by gum growth.
        EXPECT_EQ(field().eventContext.current(), 0);
        EXPECT_EQ(takeEffects(), c.effects);
        field().update(0);
    }
    // A report without its piece still opens the cause its end closes.
    testing_support::LogCapture capture;
    // The missing cover is logged as one failure. The capture starts after the rows above, so the
    // count covers this pair of calls only.
    field().onGumCoverGrowBegin(&cell(1, 1), nullptr);
    field().onGumCoverGrowEnd(&cell(1, 1));
    EXPECT_EQ(field().eventContext.current(), 0);
    EXPECT_EQ(ReportFailures(capture).size(), 1u);
}

TEST_F(GameFieldMechanicsTest, ATileGrowingInPlaceShowsItsOldLookGoingHalfASecondLate) {
    struct Case {
        const char* name;
        bool inPlace;
        double goneBy;
    };
    // A replaced tile is gone after its 0.1 s effect. A tile that grows in place starts to go 0.5
    // s later, which makes 0.6 s.
    const Case cases[] = {{"another tile", false, 0.1}, {"the same tile", true, 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& old = looseTile(TileEngineGold::Make(board->field, 1));
        field().cells().createTileEntity(cell(1, 1), &old);
        // Has to be taken before the report: when the tile grows in place, the mapping for `old`
        // leads to a new object afterwards, while this watch stays with the first one.
        Gone gone(*field().cells().getObjectMapping(old));
        auto& grown = c.inPlace ? old : looseTile(TileEngineGold::Make(board->field, 2));
        // In place there is a single engine tile, so its level is raised before the report. That
        // gives GoldGrow(2) in both rows.
        if (c.inPlace)
            old.level = 2;
        field().onTileGrowBegin(&cell(1, 1), &old, &grown);
        field().onTileGrowEnd(&cell(1, 1));
        EXPECT_EQ(takeEffects(), (Lines{"WaveDestroyGrassTile()", "GoldGrow(2)"}));
        CellLayerObject* fresh = field().cells().getObjectMapping(grown);
        ASSERT_NE(fresh, nullptr);
        // Checks just before and just after the expected moment: 0.05 s and 0.15 s for another
        // tile, 0.55 s and 0.65 s for the same tile.
        wait(c.goneBy - 0.05);
        EXPECT_FALSE(gone.gone());
        wait(0.1);
        EXPECT_TRUE(gone.gone());
        field().cells().removeTileEntity(grown)->allowRemove();
        field().update(0);
    }
    auto& grass = looseTile(TileEngineGrass::Make(board->field));
    // With no old tile there is nothing to destroy, so the growth effect stands alone.
    field().onTileGrowBegin(&cell(1, 1), nullptr, &grass);
    EXPECT_EQ(takeEffects(), (Lines{"GrassGrow()"}));
    field().cells().removeTileEntity(grass)->allowRemove();
}

// The dig marker, fizz and announced explosions.

TEST_F(GameFieldMechanicsTest, TheDigMarkerSlidesInMovesAndSlidesAwayWithTheEngines) {
    testing_support::LogCapture capture;
    DigMarker marker;
    // The marker is not installed yet, so neither report may create an object or log a failure.
    field().onDigMarkerUpdated(&marker);
    field().onDigMarkerAdvanced(&marker);
    EXPECT_EQ(field().handlers().mechanics().digMarkerObject, nullptr)
        << "an inactive marker shows nothing";
    EXPECT_TRUE(takeEffects().empty());
    marker.install(board->field, EngineZone::Make(0, 0, 2, 0), Side::Bottom);
    field().onDigMarkerUpdated(&marker);
    // This local and `cell` below hide the fixture's helpers of the same names for the rest of the
    // test.
    DigMarkerObject* shown = field().handlers().mechanics().digMarkerObject;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(takeEffects(), Lines{"DigMarkerAppear()"});
    EXPECT_EQ(shown->motion().phase, DigMarkerObject::MovePhaseForward);
    const double cell = field().constants.CellSize;
    // With a cell of 100 the target would be x = -58, left of the first column, and y = 50, the
    // middle of row 0. The slide starts at the same height less AppearDistance, and y grows
    // downwards, so the marker comes in from above.
    EXPECT_DOUBLE_EQ(shown->motion().target1.x, -0.58 * cell);
    EXPECT_DOUBLE_EQ(shown->motion().target1.y, 0.5 * cell);
    EXPECT_DOUBLE_EQ(shown->motion().pt1.y, 0.5 * cell - DigMarkerObject::AppearDistance);
    marker.advance(board->field, EngineZone::Make(0, 1, 2, 1));
    field().onDigMarkerAdvanced(&marker);
    // The zone moved down by one row, so the target goes from 0.5 to 1.5 cells. The same object is
    // still used: advancing retargets it and does not replace it.
    EXPECT_DOUBLE_EQ(shown->motion().target1.y, 1.5 * cell);
    // Uninstalling slides the marker away; it stays on the board until its effect ends.
    Gone watch(*shown);
    marker.uninstall(board->field);
    // The same report that showed the marker now takes it away, since it follows the marker's
    // current state. The field's pointer is cleared at once, while the object stays for its
    // effect.
    field().onDigMarkerUpdated(&marker);
    EXPECT_EQ(field().handlers().mechanics().digMarkerObject, nullptr);
    EXPECT_EQ(takeEffects(), Lines{"DigMarkerRemove()"});
    EXPECT_FALSE(watch.gone());
    EXPECT_TRUE(ReportFailures(capture).empty());
    // A single long step, far beyond the 0.1 s effect.
    field().update(20);
    EXPECT_TRUE(watch.gone());
}

TEST_F(GameFieldMechanicsTest, FizzAndAnnouncedExplosionsRunOnTheirObjects) {
    CoverBound& purple = looseCover(CoverBound::TYPE_FIZZPURPLE);
    field().cells().createCoverEntity(cell(1, 1), &purple);
    // Unlike the purple cover, this one gets no object, so its report must leave no note.
    CoverBound& blue = looseCover(CoverBound::TYPE_FIZZBLUE);
    field().onFizzPurpleExplodes(&purple);
    field().onFizzBlueExplodes(&blue);
    Chip& source = normal();
    EventExplosion* announced =
        EventExplosion::Make(EventExplosion::TYPE_PREEXPLODE, 0, &cell(1, 1),
                             static_cast<const Chip*>(&source), 0, 0, nullptr, 0, 0);
    field().onPreExplode(announced);
    // An announcement without a source chip has no object to run on. Of the two announcements only
    // the first may note AltBombExplodeCell.
    EventExplosion* anonymous = EventExplosion::Make(EventExplosion::TYPE_PREEXPLODE, 0,
                                                     &cell(1, 1), nullptr, 0, 0, nullptr, 0, 0);
    field().onPreExplode(anonymous);
    EXPECT_EQ(takeEffects(), (Lines{"FizzPurpleExplodes()", "AltBombExplodeCell()"}));
    // The events go back to their pool with their last reference.
    for (EventExplosion* event : {announced, anonymous}) {
        // Taking a reference and dropping it again makes that drop the last one, which is what
        // returns the event.
        event->addRef();
        event->removeRef();
    }
    field().cells().removeCoverEntity(purple)->allowRemove();
}

}  // namespace
}  // namespace match3
