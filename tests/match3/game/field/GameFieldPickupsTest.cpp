// What the field asks of a recording pickup controller for each kind of scored piece on an
// ASCII board whose upper left 3 x 3 cells are loaded: pickup ids, start positions (a cell
// (row, column) stands at (column * 114, row * 114)), pictures, tints, flags and the hiding
// effects of the scored pieces' objects; the reduced pickups; the score reports; and the
// pickup layer's flights.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "lua/LuaScriptRegistry.h"
#include "lua/LuaState.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3EnginePreset.h"
#include "match3/engine/combo/ComboInstance.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/EngineChipWaterFish.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/engine/field/cover/CoverChest.h"
#include "match3/engine/field/cover/CoverDog.h"
#include "match3/engine/field/cover/CoverDrill.h"
#include "match3/engine/field/cover/CoverJewelBoxPiece.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/engine/field/cover/CoverSnakePiece.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/pickup/IPickupScoreTarget.h"
#include "match3/game/field/pickup/PickupConfig.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/field/pickup/PickupReports.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/IPickupController.h"
#include "match3/game/field/view/FieldObjectViewWrapper.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "shell/ApplicationContext.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testing::AsciiBoard;
using testsupport::FieldHarness;
using Lines = std::vector<std::string>;

// The cast keeps the address exactly as it came, with no base-class adjustment, so a chip, cover,
// tile, plate or combo all pass through one parameter. The static type then says nothing about
// what stands behind the pointer; the reason passed along with it has to match the real piece.
const EngineObject* Source(const void* piece) {
    return reinterpret_cast<const EngineObject*>(piece);
}

// Every request as "<id or instant> <score> (<x>,<y>) <none|view|picture> <tint>", then
// " flag" and " delay N" when set.
class RecordingController : public IPickupController {
public:
    // Notes the request as one line of text before answering it, so a request shows in `lines`
    // whether or not `answer` gives a flight back.
    PickupInstance* pickup(const PickupInstance::Request& r) override {
        // An empty visual reads "none"; a wrapper round a field object's own view reads "view";
        // any other display object reads "picture". The wrapper has to be tested by its dynamic
        // type, since the request only holds a general visual.
        const char* picture = !r.visual                                               ? "none"
                              : dynamic_cast<FieldObjectViewWrapper*>(r.visual.get()) ? "view"
                                                                                      : "picture";
        char line[256];
        // %g drops trailing zeros, so a position of 114.0 is written as "114" and the expected
        // strings can use whole numbers. An empty id is written as "instant". snprintf cuts a line
        // that would outgrow the buffer.
        std::snprintf(line, sizeof line, "%s %d (%g,%g) %s %06x%s",
                      r.id.empty() ? "instant" : r.id.c_str(), r.score, r.x, r.y, picture,
                      static_cast<unsigned>(r.color), r.flag ? " flag" : "");
        // The delay is added outside the fixed buffer and only when it is not zero, so an expected
        // line without " delay" also checks that there was none.
        lines.push_back(std::string(line) +
                        (r.extraDelay ? " delay " + std::to_string(r.extraDelay) : ""));
        fields.push_back(r.field);
        // With no `answer` set the field gets a null flight for every request. The field must cope
        // with that, as most tests here run this way.
        return answer ? answer(r) : nullptr;
    }
    // Hands over the lines and leaves the list empty, so each comparison sees just the requests
    // made since the one before.
    Lines taken() { return std::exchange(lines, {}); }

    Lines lines;
    // The field named in each request, in order. taken() leaves this list alone, so it grows over
    // the whole test.
    std::vector<GameField*> fields;
    std::function<PickupInstance*(const PickupInstance::Request&)> answer;
};

class ScoreObserver : public GameFieldObserver {
public:
    // Keeps one entry per report, so the size of `scores` tells how often the field reported and
    // not merely that it did.
    void onScoreChanged(GameField&, int32_t score) override { scores.push_back(score); }
    std::vector<int32_t> scores;
};

// "Dying" (a long death effect) and every hiding effect note "<id>(<numbers>)" in `calls`.
FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    // An effect that is not named in this list would leave no note in `calls`, so a test that
    // expects a further hiding effect needs its name here too.
    const std::string effects = testsupport::RecordingEffectsModule(
        {"Dying", "FishScoreHide", "FrogScoreHide", "BirdPickupDestroy", "ClamCollected",
         "CoinDestroyPickup", "HoneyBeeDestroy", "ChocolateScoreDestroy", "HotlavaScoreDestroy",
         "LeafScoreDestroy", "IceCream_flyout_ball_discard", "IceCream_flyout_ball_pickup",
         "BookshelfBigbookDestroy", "Bookshelf_Book_ScoreDestroy", "Bookshelf_destroy",
         "IceCream_base_destroy"},
        {false, false, 10});
    return {writer.content(), effects, ""};
}

const Match3EnginePreset& ReducedPickups() {
    // The board's engine is given this object's address, so it must outlive every board; a
    // function-local static does, and is built on first use.
    static const Match3EnginePreset preset(
        {"reduced", BonusMode::Default, false, false, 0, true, false, false});
    return preset;
}

// Joins two sides: `board` holds the engine's cells and pieces, the harness holds the GameField
// that shows them. Tests report a score for an engine piece to the GameField and then read what
// reached `controller`, `observer` and the harness's recorded calls.
class GameFieldPickupsTest : public ::testing::Test {
protected:
    // The harness has to be started before the field can be used. What loading the cells records
    // is thrown away at the end, so a test's first look at effects or calls shows its own doings
    // only. Crash reports are static and could otherwise carry over from another test.
    void SetUp() override {
        harness.start();
        CrashHandler::clear();
        use(*board);
        takeEffects();
        harness.takeCalls();
    }
    // The order matters: the field lets go of its objects first, while the chips and covers they
    // show still exist; then those pieces are disposed; then the engine and observer pointers are
    // cleared, because `board` and `observer` are destroyed before the harness that holds the
    // field.
    void TearDown() override {
        field().reset();
        for (Chip* chip : loose)
            chip->dispose();
        for (Cover* cover : covers)
            cover->dispose();
        field().engine = nullptr;
        field().setObserver(nullptr);
        CrashHandler::clear();
    }
    // Binds the field to a board. The engine is set before the reset and the cells are loaded
    // after it, so that the loaded cells show this board's pieces. Also called a second time by
    // the test that swaps boards.
    void use(AsciiBoard& b) {
        field().engine = &b.engine;
        field().reset();
        field().setInteractive(true);
        field().setPickup(&controller);
        field().setObserver(&observer);
        // Loads rows 0 to 2 and columns 0 to 2. Cells such as (3, 3) exist in the engine but are
        // not shown, which the tests of sources without an object depend on.
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 3; ++c)
                field().cells().loadCell(r, c);
        // Runs one frame with no time passing, so pending work is done without moving any
        // animation on.
        field().update(0);
    }

    // The shown field. It is not `board->field`, the engine's field, which the factories of chips,
    // covers and tiles take and which the tests often call `f`.
    GameField& field() { return harness.field(); }
    EngineCell& cell(int32_t row, int32_t column) { return *board->cell(row, column); }
    // The cell must hold a chip, as the pointer is followed unchecked; the boards used here fill
    // every cell with one.
    Chip& chipAt(int32_t row, int32_t column) { return *cell(row, column).currentChip; }

    // A chip off the board shown at cell (2, 2); disposed after the test.
    Chip* shown(Chip* chip) {
        // Listed before anything else is done with it, since the chip never enters a cell and the
        // board will not dispose it.
        loose.push_back(chip);
        ChipObject* object = ChipFactory::createChipFromEngineChip(&field(), *chip);
        field().addObject(*object);
        // Ties the object to the chip, so that getObjectMapping() finds it afterwards; the water
        // fish case needs this at once to set a flag on the object.
        field().cells().adoptChipObject(*object, *chip);
        // Gives the start position the cases expect: column 2 and row 2 make (2 * 114, 2 * 114) =
        // (228, 228). The board's own chip in that cell is left as it is.
        object->placeAtCellPosition(2, 2);
        return chip;
    }
    // A cover shown on the cell; disposed after the test.
    Cover* shownCover(Cover* cover, int32_t row = 2, int32_t column = 1) {
        covers.push_back(cover);
        // The cover points at the cell but is not put into it with putCover(), so the board does
        // not own it and TearDown() must dispose it. At the default cell (2, 1) a single-cell
        // cover starts its pickup at (1 * 114, 2 * 114) = (114, 228).
        cover->cell = &cell(row, column);
        field().cells().createCoverEntity(cell(row, column), cover);
        return cover;
    }
    void makeDying(FieldObject& object) {
        // An object with a death effect still running is what makes the field play a hiding effect
        // on plain chips; the same chip without one is expected to leave no effect.
        object.setDeadFX(object.runFX("Dying"));
        // Drops the note of "Dying" itself, so the next look shows only what the score caused.
        takeEffects();
    }
    // Empties the recorded effects as it returns them, so a call whose result is ignored serves to
    // discard them.
    Lines takeEffects() { return harness.takeRecordedEffects(); }
    // The quest events "score" since the last call.
    size_t scoreQuests() {
        size_t n = 0;
        // takeCalls() empties the record, so a second count straight after the first gives 0, and
        // calls other than the score event are lost with it. Each match adds 1, as the comparison
        // converts to a number.
        for (const std::string& call : harness.takeCalls())
            n += call == "quest_raise(score,{},1)";
        return n;
    }
    uint32_t tintOf(const Chip& chip) const {
        // Two things may be missing, the chip's colour or that colour's visual; either way the
        // tint falls back to Colorless.
        const Color* visual = chip.getColor() ? chip.getColor()->visualColor : nullptr;
        return (visual ? *visual : Color::Colorless).rgbValue;
    }
    static std::string hex(uint32_t rgb) {
        char text[16];
        // Six digits with leading zeros, in the same form as the recorded lines: 0x00ff00 becomes
        // "00ff00" and not "ff00".
        std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(rgb));
        return text;
    }

    // Declared first and so destroyed last: the field inside it outlives the board, controller and
    // observer it points at. Moving it below them would turn that round.
    FieldHarness harness{Content()};
    // Row 3 and column 3 stay unloaded.
    std::unique_ptr<AsciiBoard> board = std::make_unique<AsciiBoard>(R"(
        a b c d
        b c d a
        c d a b
        d a b c
    )");
    RecordingController controller;
    ScoreObserver observer;
    // Chips made by a test and never placed in a cell; each must be entered here once, as
    // TearDown() disposes every entry.
    std::vector<Chip*> loose;
    // The same for covers that the board does not own. A cover given to a cell with putCover()
    // must not be listed here too.
    std::vector<Cover*> covers;
};

// Walks one table through the same steps: make the chip, perhaps set its object dying, report a
// score of 3, then compare the request, the effects, the object's flag and both kinds of score
// report.
TEST_F(GameFieldPickupsTest, EachKindOfChipAsksForItsPickupAndHidesItsObject) {
    Field& f = board->field;
    struct Case {
        const char* name;
        // Called only when the case's turn comes, so a chip is made and shown just before its
        // score.
        std::function<Chip*()> make;
        bool dying;
        const GoalEventType* reason;
        // %t stands for the chip's tint.
        std::string request;
        Lines effects;
    };
    // Some ids depend on more than the kind of chip. Food adds 1 to its level, so level 0 asks for
    // Food_1 and level 2 for Food_3. A plain chip asks for Generic when destroyed but for Walk,
    // without picture or tint, when the reason is a walking character.
    const Case cases[] = {
        {"plain chip",
         [&] { return &chipAt(1, 1); },
         true,
         &GoalEventType::ChipDestroy,
         "Generic 3 (114,114) view %t",
         {"FishScoreHide()"}},
        {"plain chip not dying",
         [&] { return &chipAt(1, 2); },
         false,
         &GoalEventType::ChipDestroy,
         "Generic 3 (228,114) view %t",
         {}},
        {"walking character",
         [&] { return &chipAt(0, 1); },
         true,
         &GoalEventType::CharacterWalks,
         "Walk 3 (114,0) none ffffff",
         {}},
        {"diamond",
         [&] { return shown(DiamondChip::Make(f)); },
         false,
         &GoalEventType::ChipDestroy,
         "Diamond 3 (228,228) view ffffff",
         {}},
        {"food of level 0",
         [&] { return shown(FoodChip::Make(f, 0)); },
         true,
         &GoalEventType::ChipLayerDestroyed,
         "Food_1 3 (228,228) none ffffff",
         {"FishScoreHide()"}},
        {"food of level 2",
         [&] { return shown(FoodChip::Make(f, 2)); },
         false,
         &GoalEventType::ChipLayerDestroyed,
         "Food_3 3 (228,228) none ffffff",
         {}},
        {"frog",
         [&] { return shown(FrogChip::Make(f, 0, 0)); },
         true,
         &GoalEventType::ChipDestroy,
         "Frog 3 (228,228) view ffffff",
         {"FrogScoreHide()"}},
        {"wafer",
         [&] { return shown(WaferChip::Make(f, 0)); },
         true,
         &GoalEventType::ChipLayerDestroyed,
         "Wafer 3 (228,228) view ffffff",
         {"FishScoreHide()"}},
        {"bird",
         [&] { return shown(EngineChipBird::Make(f, 0)); },
         true,
         &GoalEventType::ChipDestroy,
         "Bird 3 (228,228) none ffffff",
         {"BirdPickupDestroy()"}},
        {"egg",
         [&] { return shown(EngineChipEgg::Make(f, 0, 1, 2)); },
         true,
         &GoalEventType::ChipDestroy,
         "Egg 3 (228,228) view ffffff",
         {}},
        {"clam",
         [&] { return shown(EngineChipClam::Make(f, true)); },
         true,
         &GoalEventType::ChipDestroy,
         "Pearl 3 (228,228) none ffffff",
         {"ClamCollected()"}},
        {"pink grass ball",
         [&] { return shown(GrassBallChip::Make(f, GrassBallChip::TYPE_PINK, 0)); },
         false,
         &GoalEventType::ChipLayerDestroyed,
         "GrassBallPink 3 (228,228) view ffffff",
         {}},
        {"double grass ball",
         [&] { return shown(GrassBallChip::Make(f, GrassBallChip::TYPE_DOUBLE, 0)); },
         false,
         &GoalEventType::ChipLayerDestroyed,
         "GrassBallDouble 3 (228,228) view ffffff",
         {}},
        {"coin",
         [&] { return shown(CoinChip::Make(f)); },
         true,
         &GoalEventType::ChipLayerDestroyed,
         "Coin 3 (228,228) view ffffff",
         {"CoinDestroyPickup()"}},
        {"water fish",
         [&] { return shown(EngineChipWaterFish::Make(f)); },
         false,
         &GoalEventType::ChipDestroy,
         "Generic 3 (228,228) view %t",
         {}},
        {"water fish flying to a liquid",
         [&] {
             Chip* fish = shown(EngineChipWaterFish::Make(f));
             // This flag alone turns the request from Generic with a view into Hidden without one;
             // the tint and the position stay the same.
             field().cells().getObjectMapping(*fish)->fliesSomewhere = true;
             return fish;
         },
         false,
         &GoalEventType::ChipDestroy,
         "Hidden 3 (228,228) none %t",
         {}},
        {"plain chip without an object, its target cell shown",
         [&] {
             Chip* chip = NormalChip::Make(f);
             loose.push_back(chip);
             // With no object to start from, the position comes from the target cell: row 1,
             // column 0 gives (0, 114). That cell is loaded; with an unloaded one there would be
             // no such request.
             chip->targetCell = &cell(1, 0);
             return chip;
         },
         false,
         &GoalEventType::ChipDestroy,
         "Generic 3 (0,114) view %t",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chip* chip = c.make();
        // Null for the last case, whose chip has no object; the steps that need one are skipped
        // for it.
        ChipObject* object = field().cells().getObjectMapping(*chip);
        if (object && c.dying)
            makeDying(*object);
        field().onScoreChanged(Source(chip), nullptr, c.reason, 3);
        std::string request = c.request;
        // Puts the tint in at run time, since it depends on the colour the chip turned out to
        // have. The two characters of %t give way to six digits.
        if (const size_t at = request.find("%t"); at != std::string::npos)
            request.replace(at, 2, hex(tintOf(*chip)));
        // Comparing whole lists also proves that there was a single request and no second one.
        EXPECT_EQ(controller.taken(), Lines{request});
        EXPECT_EQ(takeEffects(), c.effects);
        if (object) {
            // The flag is set on the object even where no hiding effect ran, as with a chip that
            // is not dying.
            EXPECT_TRUE(object->added_to_score);
        }
        EXPECT_EQ(observer.scores.size(), 1u);
        // Counting empties the recorded calls, so this stays one event per case without further
        // clearing.
        EXPECT_EQ(scoreQuests(), 1u);
        observer.scores.clear();
    }
    // One request per case, all from this field; the list was never emptied during the loop.
    EXPECT_EQ(controller.fields, std::vector<GameField*>(std::size(cases), &field()));
    // If the plain chips were white, the %t cases could not tell a passed-on tint from the default
    // ffffff.
    EXPECT_NE(tintOf(chipAt(1, 1)), 0xFFFFFFu) << "the plain chips' tints are their colours";
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// The same course as for the chips, but every cover is shown in one cell in turn, so each has to
// be taken away before the next is made.
TEST_F(GameFieldPickupsTest, EachKindOfCoverAsksForItsPickup) {
    Field& f = board->field;
    struct Case {
        const char* name;
        std::function<Cover*()> make;
        bool dying;
        const GoalEventType* reason;
        std::string request;
        Lines effects;
    };
    // The reason matters as much as the cover: honey with a bee asks for Honey when a layer goes
    // and for HoneyBee when it is destroyed. Leaves differ by level, 1 giving Leaf2 and 0 giving
    // Leaf. The cage's start is half a cell beyond its cell's (114, 228) on both axes: 114 + 57 =
    // 171 and 228 + 57 = 285.
    const Case cases[] = {
        {"bounds",
         [&] { return shownCover(CoverBound::Make(f, CoverBound::TYPE_BOUND, 1, false)); },
         false,
         &GoalEventType::CoverLayerDestroyed,
         "Bound 2 (114,228) view ffffff",
         {}},
        {"honey with a bee, its layer destroyed",
         [&] { return shownCover(CoverBound::Make(f, CoverBound::TYPE_HONEY, 1, true)); },
         false,
         &GoalEventType::CoverLayerDestroyed,
         "Honey 2 (114,228) view ffffff",
         {}},
        {"honey with a bee, destroyed",
         [&] { return shownCover(CoverBound::Make(f, CoverBound::TYPE_HONEY, 1, true)); },
         false,
         &GoalEventType::CoverDestroyed,
         "HoneyBee 2 (114,228) none ffffff",
         {"HoneyBeeDestroy()"}},
        {"chocolate",
         [&] { return shownCover(CoverBound::Make(f, CoverBound::TYPE_CHOCOLATE, 0, false)); },
         true,
         &GoalEventType::CoverDestroyed,
         "Chocolate 2 (114,228) view ffffff",
         {"ChocolateScoreDestroy()"}},
        {"stone",
         [&] { return shownCover(CoverBound::Make(f, CoverBound::TYPE_STONE, 0, false)); },
         false,
         &GoalEventType::CoverDestroyed,
         "Stone 2 (114,228) view ffffff",
         {}},
        {"leaf of level 1",
         [&] { return shownCover(CoverBound::Make(f, CoverBound::TYPE_LEAF, 1, false)); },
         true,
         &GoalEventType::CoverLayerDestroyed,
         "Leaf2 2 (114,228) none ffffff",
         {"LeafScoreDestroy()"}},
        {"leaf of level 0",
         [&] { return shownCover(CoverBound::Make(f, CoverBound::TYPE_LEAF, 0, false)); },
         false,
         &GoalEventType::CoverDestroyed,
         "Leaf 2 (114,228) none ffffff",
         {}},
        {"aquarium",
         [&] { return shownCover(CoverBound::Make(f, CoverBound::TYPE_AQUARIUM, 0, false)); },
         false,
         &GoalEventType::CoverDestroyed,
         "AquariumFish 2 (114,228) none ffffff",
         {}},
        {"bank",
         [&] { return shownCover(CoverBank::Make(f, 2)); },
         false,
         &GoalEventType::CoverDestroyed,
         "Bank 2 (114,228) none ffffff",
         {}},
        {"violet butterfly",
         [&] { return shownCover(CoverButterfly::Make(f, 1, 0)); },
         false,
         &GoalEventType::CoverDestroyed,
         "VioletButterfly 2 (114,228) none ffffff",
         {}},
        {"energy receiver",
         [&] { return shownCover(CoverReciever::Make(f, 0)); },
         false,
         &GoalEventType::CoverDestroyed,
         "EnergyCubeReciever 2 (114,228) none ffffff",
         {}},
        {"snake of one shown piece",
         [&] {
             // A head with no other pieces round it counts as a whole snake, and its one object is
             // enough to start the pickup from.
             return shownCover(CoverSnakePiece::Make(f, CoverSnakePiece::TYPE_HEAD, false, false,
                                                     Direction::Horizontal));
         },
         false,
         &GoalEventType::SnakeActivated,
         "Snake 2 (114,228) none ffffff",
         {}},
        // A cage stands at the centre of its 2 x 2 block.
        {"cage",
         [&] { return shownCover(CoverCagePiece::Make(f, 0, 1)); },
         false,
         &GoalEventType::CoverDestroyed,
         "Cage 2 (171,285) none ffffff",
         {}},
        {"drill",
         [&] {
             return shownCover(
                 CoverDrillCore::Make(f, board->engine.colors().atIndex(0), &Side::Right, 1, 0));
         },
         false,
         &GoalEventType::DrillActivated,
         "Drill 2 (114,228) none ffffff",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cover* cover = c.make();
        FieldObject* object = field().cells().getObjectMapping(*cover);
        ASSERT_NE(object, nullptr);
        if (c.dying)
            makeDying(*object);
        field().onScoreChanged(Source(cover), nullptr, c.reason, 2);
        EXPECT_EQ(controller.taken(), Lines{c.request});
        EXPECT_EQ(takeEffects(), c.effects);
        // For covers the flag is read from the engine's piece, whereas the chip test reads it from
        // the object.
        EXPECT_TRUE(cover->added_to_score);
        // The next case's cover takes the cell.
        if (CellLayerObject* gone = field().cells().removeCoverEntity(*cover))
            gone->allowRemove();
        // A frame without time, run after the old object may be removed and before the next cover
        // is shown in the same cell.
        field().update(0);
    }
    // The reports are not cleared in this loop, so the total has to equal the number of cases.
    EXPECT_EQ(observer.scores.size(), std::size(cases));
    EXPECT_TRUE(CrashHandler::reports().empty());
}

TEST_F(GameFieldPickupsTest, EachKindOfTileAsksForItsPickup) {
    Field& f = board->field;
    struct Case {
        const char* name;
        Tile* tile;
        std::string request;
    };
    // The tiles are all made while the table is built, but none is in a cell until its own turn.
    // Cell (1, 2) gives (2 * 114, 1 * 114) = (228, 114).
    const Case cases[] = {
        {"gold", TileEngineGold::Make(f, 0), "GoldTile 1 (228,114) view ffffff"},
        {"grass", TileEngineGrass::Make(f), "GrassTile 1 (228,114) view ffffff"},
        {"ice", TileEngineIce::Make(f, 1), "Ice 1 (228,114) view ffffff"},
        // From the cell's object, with no picture.
        {"jam", TileEngineJam::Make(f), "Jam 1 (228,114) none ffffff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine's cell gets the tile first, then the field makes the object that shows it;
        // the score needs that object to find its start.
        c.tile->putInto(cell(1, 2));
        ASSERT_NE(field().cells().createTileEntity(cell(1, 2), c.tile), nullptr);
        field().onScoreChanged(Source(c.tile), nullptr, &GoalEventType::TileLayerDestroyed, 1);
        EXPECT_EQ(controller.taken(), Lines{c.request});
        // The object is taken away and a frame run before the tile is disposed, so no object is
        // left showing a tile that has gone.
        if (CellLayerObject* gone = field().cells().removeTileEntity(*c.tile))
            gone->allowRemove();
        field().update(0);
        c.tile->dispose();
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// A shown dog starts its sausage from its object; one without an object from its cell, held
// within half a cell of the active frame (here rows and columns 1 to 2).
TEST_F(GameFieldPickupsTest, ADogStartsFromItsObjectOrAtMostHalfACellOutsideTheActiveFrame) {
    Cover* shown = shownCover(CoverDog::Make(board->field), 2, 1);
    CellLayerObject* object = field().cells().getObjectMapping(*shown);
    ASSERT_NE(object, nullptr);
    // Moved off the cell's own (114, 228), so the expected (150, 160) can have come from nowhere
    // but the object.
    object->placeAtPosition(150, 160);
    field().onScoreChanged(Source(shown), nullptr, &GoalEventType::DogEatsSausage, 1);
    EXPECT_EQ(controller.taken(), Lines{"Sausage 1 (150,160) none ffffff"});

    FieldFrame& frame = board->field.activeFrame;
    const FieldFrame kept = frame;
    // Rows and columns 1 to 2 limit a start to between (1 - 0.5) * 114 = 57 and (2 + 0.5) * 114 =
    // 285 on each axis.
    frame.setFrom(1, 1, 2, 2);
    struct Case {
        int32_t row, column;
        const char* request;
    };
    // Cell (0, 3) stands at (342, 0) and is held to (285, 57); cell (3, 0) stands at (0, 342) and
    // is held to (57, 285); cell (2, 1) at (114, 228) lies within the limits and is unchanged.
    const Case cases[] = {
        {0, 3, "Sausage 1 (285,57) none ffffff"},
        {3, 0, "Sausage 1 (57,285) none ffffff"},
        {2, 1, "Sausage 1 (114,228) none ffffff"},
    };
    for (const Case& c : cases) {
        Cover* dog = CoverDog::Make(board->field);
        covers.push_back(dog);
        // Only the cell is set and no object is made, which forces the start to be worked out from
        // the cell.
        dog->cell = &cell(c.row, c.column);
        field().onScoreChanged(Source(dog), nullptr, &GoalEventType::DogEatsSausage, 1);
        EXPECT_EQ(controller.taken(), Lines{c.request}) << c.row << "," << c.column;
    }
    frame = kept;
}

// Every count reaches the controller: what gets no request goes as an instant pickup.
TEST_F(GameFieldPickupsTest, ACountWithoutARequestGoesAsAnInstantPickup) {
    Field& f = board->field;
    const auto unshownChip = [&] {
        Chip* chip = NormalChip::Make(f);
        loose.push_back(chip);
        // Cell (3, 3) is on the board but was not loaded, so even the target cell gives no place
        // to start from.
        chip->targetCell = &cell(3, 3);
        return chip;
    };
    Cover* unshownCover = CoverBound::Make(f, CoverBound::TYPE_STONE, 0, false);
    covers.push_back(unshownCover);
    // The chest does have an object; it gets an instant pickup because no pickup belongs to this
    // kind of cover, not because it is not shown.
    Cover* chest = shownCover(CoverChest::Make(f));
    Cover* ducks = shownCover(CoverDucksPiece::Make(f, 0, 3, 3), 1, 0);
    // Not in a cell, so the piece is a snake of its own, with no object.
    Cover* snake =
        CoverSnakePiece::Make(f, CoverSnakePiece::TYPE_HEAD, false, false, Direction::Horizontal);
    covers.push_back(snake);
    Chip* diamond = DiamondChip::Make(f);
    loose.push_back(diamond);
    struct Case {
        const char* name;
        const void* source;
        const GoalEventType* reason;
    };
    // The diamond has neither an object nor a target cell. The plain chip at (1, 1) is shown and
    // would fly, but without a reason nothing is asked for it.
    const Case cases[] = {
        {"no source", nullptr, &GoalEventType::ChipDestroy},
        {"no reason", &chipAt(1, 1), nullptr},
        {"a chip whose target cell is not shown", unshownChip(), &GoalEventType::ChipDestroy},
        {"a diamond without an object", diamond, &GoalEventType::ChipDestroy},
        {"a cover without an object", unshownCover, &GoalEventType::CoverDestroyed},
        {"a cover of no row", chest, &GoalEventType::CoverDestroyed},
        {"a snake none of whose pieces is shown", snake, &GoalEventType::SnakeActivated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field().onScoreChanged(Source(c.source), nullptr, c.reason, 4);
        // The count of 4 is kept, while id, picture, position and tint stay at their empty values:
        // an instant pickup carries a number and nothing else.
        EXPECT_EQ(controller.taken(), Lines{"instant 4 (0,0) none ffffff"});
        EXPECT_EQ(field().handlers().pickups().recent_pickup, nullptr);
        EXPECT_EQ(observer.scores.size(), 1u) << "the score is still reported";
        observer.scores.clear();
    }
    // Ducks fly from their object, by the last duck's direction (3 before any has left).
    field().onScoreChanged(Source(ducks), nullptr, &GoalEventType::CoverDestroyed, 4);
    // The 3 in the id is the direction. The start is not the cell's own (0, 114): x is half a cell
    // further, 0 + 57, and y is 186.
    EXPECT_EQ(controller.taken(), Lines{"Duck_3 4 (57,186) none ffffff"});
    observer.scores.clear();
    // A jewel box's lost jewel flies with its own picture in the box's colour, from where it
    // left; a second score for the same box starts at the box without a picture.
    auto* box = static_cast<CoverJewelBoxPiece*>(
        shownCover(CoverJewelBoxPiece::Make(board->field, CoverJewelBoxPiece::LARGE, 0, 0, 3,
                                            board->engine.colors().atIndex(0)),
                   2, 2));
    box->count = 2;
    // This call notes the lost jewel's place and look for the score that follows. The count is set
    // first, so that the field sees the box as it is after the loss.
    field().onCoverJewelLevelDestroyed(box);
    field().onScoreChanged(Source(box), nullptr, &GoalEventType::CoverDestroyed, 1);
    // The first score used up the noted jewel, so this one falls back to the box's cell, (228,
    // 228), with no picture and no tint.
    field().onScoreChanged(Source(box), nullptr, &GoalEventType::CoverDestroyed, 1);
    const Color* visual = board->engine.colors().atIndex(0)->visualColor;
    const std::string tint = hex((visual ? *visual : Color::Colorless).rgbValue);
    EXPECT_EQ(controller.taken(),
              (Lines{"Jewel 1 (304,229) picture " + tint, "Jewel 1 (228,228) none ffffff"}));
    observer.scores.clear();
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// An ice cream's ball flies from where it left, with a new picture of its colour, once per
// counter of its collection; without a ball there is no pickup. A bookshelf's big book flies
// as its pickup's picture once; a second score starts at the shelf.
TEST_F(GameFieldPickupsTest, IceCreamBallsAndBigBooksFlyFromWhereTheyLeft) {
    Field& f = board->field;
    EngineColor* color = board->engine.colors().atIndex(0);
    CoverIceCreamPiece* pieces[4] = {};
    // Piece numbers run down the columns: 0 is row 0, column 0; 1 is row 1, column 0; 2 is row 0,
    // column 1; 3 is row 1, column 1.
    for (int32_t piece = 0; piece < 4; ++piece) {
        pieces[piece] = CoverIceCreamPiece::Make(f, piece % 2, piece / 2, color, false);
        cell(piece % 2, piece / 2).putCover(f, pieces[piece]);  // the board owns it
    }
    // Only piece 0 gets an object. The scores below name piece 1, so the field has to find its way
    // from any piece to the whole block.
    field().cells().createCoverEntity(cell(0, 0), pieces[0]);
    // No ball has left yet, so even the right reason yields just an instant pickup.
    field().onScoreChanged(Source(pieces[1]), nullptr, &GoalEventType::IceCreamBallCollected, 1);
    EXPECT_EQ(controller.taken(), Lines{"instant 1 (0,0) none ffffff"});
    // The left-bottom piece loses its ball: place 2, at (-44, 24) from the block's centre.
    pieces[1]->color = nullptr;
    // The ball's start is noted here: the block's centre is (57, 57), and (-44, 24) from it gives
    // (13, 81). The piece has lost its colour by now, yet the flight is still tinted with it.
    field().onCoverIceCreamBallDestroyed(pieces[1]);
    takeEffects();
    field().onScoreChanged(Source(pieces[1]), nullptr, &GoalEventType::CoverLayerDestroyed, 1);
    // Unlike a jewel or a big book, the ball is not used up by the first score: this one flies
    // from the same place, with a picture and a flyout effect of its own.
    field().onScoreChanged(Source(pieces[1]), nullptr, &GoalEventType::IceCreamBallCollected, 1);
    const std::string tint = hex(color->visualColor->rgbValue);
    EXPECT_EQ(controller.taken(), (Lines{"IceCream_left 1 (13,81) picture " + tint,
                                         "IceCream_left 1 (13,81) picture " + tint}));
    EXPECT_EQ(takeEffects(),
              (Lines{"IceCream_flyout_ball_pickup()", "IceCream_flyout_ball_pickup()"}));

    auto* shelf = static_cast<CoverBookshelfPiece*>(
        shownCover(CoverBookshelfPiece::Make(f, 0, 3, false), 2, 2));
    shelf->books = 2;
    harness.takeCalls();
    // The quest event for the book is raised here, when the shelf loses it, and not later when the
    // score comes in; the calls are emptied just before so that the count shows this.
    field().onCoverBookshelfLevelDestroyed(shelf);
    const Lines quests = harness.takeCalls();
    EXPECT_EQ(std::count(quests.begin(), quests.end(), "quest_raise(book_collected,{},1)"), 1);
    takeEffects();
    field().onScoreChanged(Source(shelf), nullptr, &GoalEventType::CoverLayerDestroyed, 1);
    // The book was used by the score before, so this one starts at the centre of the shelf's
    // block, (228 + 57, 228 + 57) = (285, 285), without a picture or an effect.
    field().onScoreChanged(Source(shelf), nullptr, &GoalEventType::CoverLayerDestroyed, 1);
    EXPECT_EQ(controller.taken(),
              (Lines{"Book_8 1 (310,345) picture ffffff", "Book_8 1 (285,285) none ffffff"}));
    EXPECT_EQ(takeEffects(), Lines{"Bookshelf_Book_ScoreDestroy()"});
    // Their main pieces' objects play their own destruction.
    field().onCoverDestroyed(shelf, 0);
    field().onCoverDestroyed(pieces[0], 0);
    EXPECT_EQ(takeEffects(), (Lines{"Bookshelf_destroy()", "IceCream_base_destroy()"}));
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// The whole count travels with the first chip and the second carries 0, so 5 points stay 5
// although two pickups fly. The observer and the quest event are still told three times.
TEST_F(GameFieldPickupsTest, AComboFliesBothChipsAndReportsThreeTimes) {
    ComboInstance& combo = ComboInstance::Temp(&chipAt(1, 1), &chipAt(1, 2), nullptr);
    field().onScoreChanged(Source(&combo), nullptr, &GoalEventType::Combo, 5);
    EXPECT_EQ(controller.taken(), (Lines{"Generic 5 (114,114) view " + hex(tintOf(chipAt(1, 1))),
                                         "Generic 0 (228,114) view " + hex(tintOf(chipAt(1, 2)))}));
    EXPECT_EQ(observer.scores.size(), 3u);
    EXPECT_EQ(scoreQuests(), 3u);
}

TEST_F(GameFieldPickupsTest, ReducedPickupsMakeMostScoresInstantAndUnreported) {
    // The field must drop its objects and its engine before the assignment below, which destroys
    // the old board together with the chips those objects show.
    field().reset();
    field().engine = nullptr;
    board = std::make_unique<AsciiBoard>(R"(
        a b c d
        b c d a
        c d a b
        d a b c
    )",
                                         7, AsciiBoard::RegularChips(), &ReducedPickups());
    // Attaches the field to the new board and loads its cells again; the calls this records are
    // discarded next.
    use(*board);
    harness.takeCalls();
    Field& f = board->field;
    Tile* tile = TileEngineGold::Make(f, 0);
    Plate* plate = PlateBlocker::Make();
    Cover* honey = shownCover(CoverBound::Make(f, CoverBound::TYPE_HONEY, 1, true));
    ComboInstance& combo = ComboInstance::Temp(&chipAt(1, 1), &chipAt(1, 2), nullptr);
    struct Case {
        const char* name;
        const void* source;
        const GoalEventType* reason;
        std::string request;
        bool reported;
    };
    // The same honey cover stands in two cases, and only the reason parts them: losing a layer is
    // instant and unreported, being destroyed still flies and is reported.
    const Case cases[] = {
        {"plain tile", tile, &GoalEventType::TileLayerDestroyed, "instant 6 (0,0) none ffffff",
         false},
        {"plate", plate, &GoalEventType::PlateDestroy, "instant 6 (0,0) none ffffff", false},
        {"combo", &combo, &GoalEventType::Combo, "instant 6 (0,0) none ffffff", false},
        {"honey with a bee, its layer destroyed", honey, &GoalEventType::CoverLayerDestroyed,
         "instant 6 (0,0) none ffffff", false},
        {"honey with a bee, destroyed", honey, &GoalEventType::CoverDestroyed,
         "HoneyBee 6 (114,228) none ffffff", true},
        {"plain chip", &chipAt(0, 0), &GoalEventType::ChipDestroy,
         "Generic 6 (0,0) view " + hex(tintOf(chipAt(0, 0))), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field().onScoreChanged(Source(c.source), nullptr, c.reason, 6);
        EXPECT_EQ(controller.taken(), Lines{c.request});
        // Here an instant pickup goes without observer and quest event, whereas on the ordinary
        // board a score with an instant pickup is still reported.
        EXPECT_EQ(observer.scores.size(), c.reported ? 1u : 0u);
        EXPECT_EQ(scoreQuests(), c.reported ? 1u : 0u);
        observer.scores.clear();
    }
    // The tile and the plate never entered a cell or one of the fixture's lists, so they are
    // disposed by hand.
    tile->dispose();
    plate->dispose();
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// The pickup layer: the field's request becomes a flight carrying the count, which the
// target takes once on arrival; an instant pickup has no flight; a reset field's flights go
// unscored.
class RecordingTarget : public IPickupScoreTarget {
public:
    // `pickup` is null for a score that had no flight.
    void addScoreFromPickup(PickupInstance* pickup, int32_t score) override {
        arrivals.push_back({pickup, score});
    }
    // Pointers are kept for comparison only; a flight may already be disposed when the list is
    // read.
    std::vector<std::pair<PickupInstance*, int32_t>> arrivals;
};

TEST_F(GameFieldPickupsTest, TheLayersFlightsDeliverTheirScoreOnceOnArrival) {
    // The fly speed is so high that the distance adds practically nothing, which leaves
    // FlyExtraTime, 0.5 s, as the length of every flight. Generic is the one pickup listed, so the
    // test may score plain chips only.
    const std::string module =
        "return {ScoreMinOverflow = 1, ScoreMinCut = 1, ScorePow = 1, ScoreSpeedConst = 1, "
        "ScoreSpeedMult = 1, AlphaPow = 1, GlowStartTime = 0, GlowTime = 1, GlowMax = 1, "
        "ShineStartTime = 0, ShineTime = 1, PickupFX = 'Move', ParticleFX = 'Move', PickupName = "
        "'Star', ParticleName = 'Trail', FlySpeed = 1e9, FlyExtraTime = 0.5, FlyPowIn = 1, "
        "FlyPowOut = 1, FlyOffset = 0, FlyDelay = 0, PreferLarger = 0, pickups = {{id = "
        "'Generic'}}}";
    // The module has to be in the registry before the configuration is initialized, as that reads
    // it by this name.
    harness.context().scriptRegistry()->put("game.config.pickups", "@game.config.pickups",
                                            {module.begin(), module.end()});
    PickupConfig& config = harness.resources().pickupsRegular;
    config.initialize(harness.context(), harness.resources(), harness.resources().gameConstants,
                      "game.config.pickups");
    kestrel::DisplayRef<PickupController> layer =
        kestrel::DisplayObject::Make<PickupController>(harness.resources());
    layer->initialize(false);
    // Makes the layer known to the field, so that a reset of the field can clear the flights.
    field().setPickupController(layer.get());
    RecordingTarget target;
    controller.answer = [&](const PickupInstance::Request& r) {
        // Passes the recorded request on to the real layer. No flight means an instant pickup,
        // whose score goes to the target at once. The lambda refers to locals of this test, so it
        // must not be called after the test's body has ended.
        PickupInstance* flight = layer->pickup(r, target);
        if (!flight)
            target.addScoreFromPickup(nullptr, r.score);
        return flight;
    };
    field().onScoreChanged(Source(&chipAt(1, 1)), nullptr, &GoalEventType::ChipDestroy, 3);
    controller.taken();
    ASSERT_EQ(layer->pickupCount(), 1u);
    PickupInstance* flight = layer->pickups()[0];
    // The flight returned by the controller is the one the field remembers as its most recent.
    EXPECT_EQ(field().handlers().pickups().recent_pickup, flight);
    EXPECT_EQ(flight->id(), "Generic");
    EXPECT_EQ(flight->carriedScore(), 3);
    EXPECT_EQ(flight->pickupTransform().pickupInstance(), flight);
    EXPECT_NE(flight->pickupTransform().ownerView(), nullptr);
    // One update at the start, then 0.5 s of flight: 0.4 s of frames at 1.25.
    layer->updateGame(0.2);
    EXPECT_EQ(flight->state(), PickupInstance::StateLive);
    layer->updateGame(0.2);
    EXPECT_TRUE(target.arrivals.empty());
    layer->updateGame(0.2);
    ASSERT_EQ(target.arrivals.size(), 1u);
    EXPECT_EQ(target.arrivals[0], std::make_pair(flight, 3));
    // The arrived flight is still listed until this update removes it; the unchanged number of
    // arrivals shows that it did not score again.
    layer->updateGame(0.2);
    EXPECT_EQ(layer->pickupCount(), 0u) << "disposed once dead";
    EXPECT_EQ(target.arrivals.size(), 1u);

    // An instant pickup lands at once, with no flight; it clears the recent pickup.
    field().handlers().pickups().pickupInstant(controller, 2);
    EXPECT_EQ(field().handlers().pickups().recent_pickup, nullptr);
    EXPECT_EQ(target.arrivals.back(), std::make_pair(static_cast<PickupInstance*>(nullptr), 2));

    // A reset field's flights deliver nothing.
    field().onScoreChanged(Source(&chipAt(1, 2)), nullptr, &GoalEventType::ChipDestroy, 3);
    ASSERT_EQ(layer->pickupCount(), 1u);
    // The flight has not been updated yet, so its 3 points are still undelivered when the reset
    // removes it.
    field().reset();
    EXPECT_EQ(layer->pickupCount(), 0u);
    // A whole second is longer than any flight here, so a flight that had survived the reset would
    // have arrived. The two arrivals are the first flight's 3 and the instant 2.
    layer->updateGame(1);
    EXPECT_EQ(target.arrivals.size(), 2u);
    // The field lets go of the layer before it is disposed, because TearDown() resets the field
    // once more afterwards.
    field().setPickupController(nullptr);
    layer->dispose();
}

}  // namespace
}  // namespace match3
