/*
 * Checks that level templates for chips, covers, tiles, plates and subchips turn into the matching
 * engine pieces, first kind by kind and then through a whole level start. The importer is one
 * shared instance that is either inside an import or not, so chip tests bracket their calls with
 * the Import guard or with beginImport and endImport by hand. A template goes in, an engine piece
 * comes out, and a piece that is not put on the board is disposed by the test. A colourless chip
 * may come back uncoloured and get its colour when the import closes. The last two tests run
 * Match3Engine::initializeFromLevel and look at the finished board.
 */
#include "match3/engine/field/import/LevelImporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MundaneChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverSpawnList.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/tile/BeltTile.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/AlternatePreset.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Direction.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/LevelMode.h"
#include "match3/level/Side.h"
#include "match3/level/chip/ChipAltLine.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipLine.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipSnail.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/chip/ChipWafer.h"
#include "match3/level/cover/CoverDataAquarium.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeSimple.h"
#include "match3/level/plate/PlateRegistry.h"
#include "match3/level/plate/PlateTemplate.h"
#include "match3/level/plate/PlateType.h"
#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/tile/TileBelt.h"
#include "match3/level/tile/TileGrass.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileTemplate.h"
#include "match3/level/tile/TileType.h"

using namespace match3;
using namespace match3::testing;

namespace {

// A chip template that gives itself back at scope exit.
struct Template {
    // The null second argument means that no container data goes with the chip. The egg and snail
    // rows further down depend on this to get their missing_chip_data error.
    explicit Template(const ChipType& type) : chip(ChipTemplate::Make(type, nullptr)) {}
    // Runs during stack unwinding too, so the template is given back even when importChip throws
    // on a refused kind.
    ~Template() { chip->dispose(); }
    ChipTemplate* chip;
};

// Keeps an import open on the rig's field for one scope. Declare it after the rig: locals are
// destroyed in reverse order, so the import then closes while the field still exists.
struct Import {
    ChipRig& rig;
    explicit Import(ChipRig& rig) : rig(rig) { LevelImporter::Instance().beginImport(rig.field); }
    ~Import() {
        // A test may have closed the import itself. endImport throws when no import is open, and
        // an exception leaving a destructor would terminate the test program, so the state is
        // asked first.
        if (LevelImporter::Instance().isImporting())
            LevelImporter::Instance().endImport();
    }
    // Imports one chip for a cell of row 0 without putting it there. The template is given back on
    // return while the chip lives on, so the caller must dispose the chip or place it.
    Chip* chip(const ChipType& type, int32_t column = 0) {
        Template t(type);
        return LevelImporter::Instance().importChip(t.chip, *rig.cell(0, column));
    }
};

// Level colours and engine colours are separate types. Tests compare the translated pointers, so
// the rig passed here must be the one whose engine made the chip.
EngineColor* engineColor(ChipRig& rig, const Color& color) {
    return rig.engine.colors().translate(color);
}

// Each row names a level chip type and what the engine chip must show for it. Regular and fishy
// registries are mixed so that the fish flag is seen both set and clear.
TEST(LevelImporterTest, StandardKindsBecomeTheirChipsWithColourFishAndDirection) {
    ChipRig rig;
    ChipMundaneRegistry& regular = ChipRegistry::Regulars();
    ChipMundaneRegistry& fishy = ChipRegistry::Fishy();
    struct Case {
        const ChipType* kind;
        const ChipKind* engineKind;
        const char* id;
        // Null means that the engine chip must have no colour at all, as for the omni row.
        const Color* color;
        bool fishy;
        // Null means that the direction is not looked at; only the line rows set it.
        const Direction* direction;
    };
    const Case cases[] = {
        {&regular.Normal(Color::Red), &ChipKind::Regular, "normal", &Color::Red, false, nullptr},
        {&fishy.Normal(Color::Blue), &ChipKind::Regular, "normal", &Color::Blue, true, nullptr},
        {&regular.Normal(Color::Super), &ChipKind::Regular, "normal", &Color::Super, false,
         nullptr},
        {&fishy.Mine(Color::Green), &ChipKind::Mine, "mine", &Color::Green, true, nullptr},
        {&regular.Bomb(Color::Yellow), &ChipKind::Bomb, "bomb", &Color::Yellow, false, nullptr},
        {&regular.Tint(Color::Purple), &ChipKind::Tint, "tint", &Color::Purple, false, nullptr},
        {&fishy.Omni(), &ChipKind::Omni, "omni", nullptr, true, nullptr},
        {&regular.LineVertical(Color::Orange), &ChipKind::Line, "line", &Color::Orange, false,
         &Direction::Vertical},
        {&fishy.LineHorizontal(Color::Red), &ChipKind::Line, "line", &Color::Red, true,
         &Direction::Horizontal},
        // A line refuses the super colour: it stays colourless and asks for nothing.
        {&regular.LineHorizontal(Color::Super), &ChipKind::Line, "line", nullptr, false,
         &Direction::Horizontal},
    };
    for (const Case& c : cases) {
        // Declared inside the loop body, so each row gets an import of its own that is closed
        // before the next row opens another.
        Import import(rig);
        Chip* chip = import.chip(*c.kind);
        // An assertion rather than an expectation, because the following lines dereference the
        // chip.
        ASSERT_NE(chip, nullptr) << c.kind->getName();
        EXPECT_EQ(chip->getID(), c.id);
        EXPECT_EQ(chip->getKind(), c.engineKind) << c.kind->getName();
        EXPECT_EQ(chip->getColor(), c.color ? engineColor(rig, *c.color) : nullptr)
            << c.kind->getName();
        EXPECT_EQ(Chip::IsFishy(chip), c.fishy) << c.kind->getName();
        if (c.direction) {
            // The cast is reached only by rows with a direction, and those are the line rows,
            // whose chips are of the LineChip kind.
            EXPECT_EQ(static_cast<LineChip*>(chip)->direction(), c.direction);
        }
        chip->dispose();
    }
}

// The importer looks at the chip already standing in the target cell before it falls back on
// colouring at the close. This test takes the first path, and the next one takes the other.
TEST(LevelImporterTest, AColourlessChipTakesThePreviousColourOrIsColouredWhenTheImportCloses) {
    ChipRig rig;
    const ChipType& colorless = ChipRegistry::Regulars().Normal(Color::Colorless);
    // The chip standing in the cell is red: the new chip takes red at once.
    {
        Import import(rig);
        Chip* red = NormalChip::Make(rig.field)->withColor(engineColor(rig, Color::Red));
        // This is the cell that Import::chip aims at by default. The red chip must be in place
        // before the import call, which reads the previous colour from it.
        rig.cell(0, 0)->putChip(rig.field, red);
        Chip* chip = import.chip(colorless);
        // Checked while the import is still open, so the red cannot have come from the colouring
        // done at the close.
        EXPECT_EQ(chip->getColor(), engineColor(rig, Color::Red));
        // The imported chip was put in no cell, so it is given back here; the red one stays on the
        // board.
        chip->dispose();
    }
}

// The board is one row with two equal chips and a free cell at column 2. A colourless chip there
// has no previous chip to copy, so its colour is left to endImport.
TEST(LevelImporterTest, AColourlessChipInAnEmptyCellIsColouredWithoutAMatchWhenTheImportCloses) {
    AsciiBoard board("a a .");
    // The Import guard takes a ChipRig, so on an AsciiBoard the import is opened and closed by
    // hand.
    LevelImporter::Instance().beginImport(board.field);
    Template t(ChipRegistry::Regulars().Normal(Color::Colorless));
    Chip* chip = LevelImporter::Instance().importChip(t.chip, *board.cell(0, 2));
    // Still uncoloured at this point: importChip left the choice for later.
    EXPECT_EQ(chip->getColor(), nullptr);
    // The chip must stand in its cell before the import closes. A chip found in no cell is passed
    // over, as the next test shows, and here it would keep its null colour.
    board.cell(0, 2)->putChip(board.field, chip);
    LevelImporter::Instance().endImport();
    ASSERT_NE(chip->getColor(), nullptr);
    EXPECT_TRUE(chip->getColor()->visualColor->is_exact());
    // Columns 0 and 1 hold the same colour. Giving it to column 2 as well would make three in a
    // row, so the chosen colour must differ from that of (0,0).
    EXPECT_NE(chip->getColor(), board.cell(0, 0)->currentChip->getColor());
}

// The colourless chip is imported but never put in a cell, so closing the import has no place to
// judge matches from and must leave the chip alone.
TEST(LevelImporterTest, ARequestForAChipThatLeftEveryCellIsSkipped) {
    ChipRig rig;
    Import import(rig);
    Chip* chip = import.chip(ChipRegistry::Regulars().Normal(Color::Colorless));
    // Closed by hand, so that the chip can be checked afterwards and disposed; the guard's
    // destructor then finds no open import and does nothing.
    LevelImporter::Instance().endImport();
    EXPECT_EQ(chip->getColor(), nullptr);
    chip->dispose();
}

// Null is an accepted input for chips, subchips and tiles and gives null back.
TEST(LevelImporterTest, AbsentTemplatesMakeNothingAndDrawNothing) {
    ChipRig rig;
    // Taken before the import opens, so the comparison at the end covers opening the import as
    // well as the three calls. A stray draw would shift every later random choice of a level.
    const std::string before = rig.engine.rng().stateToString();
    Import import(rig);
    EXPECT_EQ(LevelImporter::Instance().importChip(nullptr, *rig.cell(0, 0)), nullptr);
    EXPECT_EQ(LevelImporter::Instance().importSubchip(nullptr, rig.cell(0, 0)), nullptr);
    EXPECT_EQ(LevelImporter::Instance().importTile(nullptr, rig.cell(0, 0)), nullptr);
    EXPECT_EQ(rig.engine.rng().stateToString(), before);
}

// No import is opened and the cell is null, so making a subchip needs neither of them.
TEST(LevelImporterTest, TheEnergycubeIsTheOneSubchip) {
    Subchip* cube =
        LevelImporter::Instance().importSubchip(&SubchipRegistry::EnergycubeTemplate(), nullptr);
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(cube->isEnergycube());
    cube->dispose();
}

// Covers three reasons for refusal: an obsolete kind, a kind without an engine chip, and a
// container kind that arrives without its data. Code and text are both compared, so rewording a
// message means changing this table.
TEST(LevelImporterTest, RefusedKindsNameThemselves) {
    ChipRig rig;
    struct Case {
        const ChipType* kind;
        const char* code;
        const char* message;
    };
    // The row and column in the egg and snail messages come from the cell handed to importChip,
    // which is (0,0) by the default column of Import::chip.
    const Case cases[] = {
        {&ChipRegistry::Fish(), "obsolete_chip_detected", "Detected obsolete chip: 'fish'"},
        {&ChipRegistry::Chocolate(), "unknown_chip_id", "can't create engine chip for chocolate"},
        {&ChipRegistry::Egg(2), "missing_chip_data",
         "Chip 'egg' at row 0, column 0 has no container data saying what it holds"},
        {&ChipSnail::Get(Color::Blue), "missing_chip_data",
         "Chip 'snail' at row 0, column 0 has no container data saying what it holds"},
    };
    for (const Case& c : cases) {
        // Stands outside the try block, so it outlives the throw and leaves the importer closed
        // before the next row begins.
        Import import(rig);
        try {
            import.chip(*c.kind);
            // Reached only when nothing was thrown; without it a kind that is wrongly accepted
            // would pass unnoticed.
            ADD_FAILURE() << c.code;
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.why(), c.message);
        }
    }
}

// With the alternate preset, ordinary bonus types are swapped for their alternate kinds. All
// sources here are fishy and most have a colour, so the checks show that both properties are
// dropped. Tint and omni both end as AltOmni.
TEST(LevelImporterTest, TheAlternateSetMakesColourlessAlternateBonuses) {
    ChipMundaneRegistry& fishy = ChipRegistry::Fishy();
    const struct {
        const ChipType* kind;
        const ChipKind* made;
        const Direction* direction;
    } cases[] = {
        {&fishy.Mine(Color::Red), &ChipKind::AltMine, nullptr},
        {&fishy.LineVertical(Color::Red), &ChipKind::AltLine, &Direction::Vertical},
        {&fishy.LineHorizontal(Color::Blue), &ChipKind::AltLine, &Direction::Horizontal},
        {&fishy.Bomb(Color::Green), &ChipKind::AltBomb, nullptr},
        {&fishy.Omni(), &ChipKind::AltOmni, nullptr},
        {&fishy.Tint(Color::Red), &ChipKind::AltOmni, nullptr},
    };
    // The last argument selects the alternate preset for this board. The rig in the second half is
    // built without it.
    AsciiBoard board(".", 7, AsciiBoard::RegularChips(), &alternatePiecesPreset());
    LevelImporter& importer = LevelImporter::Instance();
    importer.beginImport(board.field);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind->id());
        Template t(*c.kind);
        Chip* alt = importer.importChip(t.chip, *board.cell(0, 0));
        ASSERT_NE(alt, nullptr);
        EXPECT_EQ(alt->getKind(), c.made);
        // For example, a fishy red mine goes in and an AltMine with neither colour nor fish comes
        // out.
        EXPECT_EQ(alt->getColor(), nullptr);
        EXPECT_FALSE(Chip::IsFishy(alt));
        if (c.direction) {
            // Only the two line rows set a direction, so the cast to AltLineChip is limited to
            // them.
            EXPECT_EQ(static_cast<AltLineChip*>(alt)->direction(), c.direction);
        }
        alt->dispose();
    }
    // The importer is shared, so the import on this board is closed before the guard below opens
    // one on the rig's field.
    importer.endImport();
    // The alternate ids are made in either set.
    ChipRig rig;
    Import import(rig);
    const struct {
        const ChipType* kind;
        const ChipKind* made;
    } any[] = {{&ChipRegistry::AltMine(), &ChipKind::AltMine},
               {&ChipRegistry::AltLineV(), &ChipKind::AltLine},
               {&ChipRegistry::AltBomb(), &ChipKind::AltBomb},
               {&ChipRegistry::AltOmni(), &ChipKind::AltOmni}};
    for (const auto& c : any) {
        Chip* plain = import.chip(*c.kind);
        EXPECT_EQ(plain->getKind(), c.made) << c.kind->id();
        // The table holds a single line type, the vertical one, so Vertical is the only direction
        // to expect.
        if (c.made == &ChipKind::AltLine) {
            EXPECT_EQ(static_cast<AltLineChip*>(plain)->direction(), &Direction::Vertical);
        }
        plain->dispose();
    }
}

// Breaking the call order raises EngineInternalError, while unusable level data raises
// EngineExternalError. The test needs the importer closed at its start, so every other test has to
// close what it opened.
TEST(LevelImporterTest, ChipsAreImportedOnlyInsideAnImport) {
    ChipRig rig;
    Template t(ChipRegistry::Regulars().Normal(Color::Red));
    EXPECT_THROW(LevelImporter::Instance().importChip(t.chip, *rig.cell(0, 0)),
                 EngineInternalError);
    EXPECT_THROW(LevelImporter::Instance().endImport(), EngineInternalError);
}

// Covers and tiles are made inside an open import, plates after it has closed. Each group compares
// the engine piece with its type, level or id.
TEST(LevelImporterTest, SimpleBlockersTilesAndPlatesBecomeTheirPieces) {
    ChipRig rig;
    struct CoverCase {
        const CoverType* kind;
        CoverData* data;
        int32_t type;
        int32_t level;
        bool bee;
    };
    // HoneyBee(3) and Honey(1) share the honey type and differ in the bee flag and level. The two
    // aquarium rows differ in their data: without any the level is 0, with Make(2) it is 2.
    const CoverCase covers[] = {
        {&CoverRegistry::Bound(1), nullptr, CoverBound::TYPE_BOUND, 1, false},
        {&CoverRegistry::HoneyBee(3), nullptr, CoverBound::TYPE_HONEY, 3, true},
        {&CoverRegistry::Honey(1), nullptr, CoverBound::TYPE_HONEY, 1, false},
        {&CoverRegistry::Stone(4), nullptr, CoverBound::TYPE_STONE, 4, false},
        {&CoverRegistry::Leaf(1), nullptr, CoverBound::TYPE_LEAF, 1, false},
        {&CoverRegistry::Aquarium(), nullptr, CoverBound::TYPE_AQUARIUM, 0, false},
        {&CoverRegistry::Aquarium(), CoverDataAquarium::Make(2), CoverBound::TYPE_AQUARIUM, 2,
         false},
    };
    LevelImporter& importer = LevelImporter::Instance();
    importer.beginImport(rig.field);
    for (const CoverCase& c : covers) {
        CoverTemplate* t = CoverTemplate::Make(*c.kind, c.data);
        // A cover comes back as a linked list of cover and cell pairs. The simple kinds here give
        // one entry, for the cell passed in, so next must be null.
        CoverSpawnList* list = importer.importCover(*t, *rig.cell(0, 0));
        ASSERT_NE(list, nullptr) << c.kind->id();
        EXPECT_EQ(list->cell, rig.cell(0, 0)) << c.kind->id();
        EXPECT_EQ(list->next, nullptr) << c.kind->id();
        // Read before the list is given back, because the pointer lives in the list entry.
        // Disposing the list leaves the cover alive; it is checked and disposed separately below.
        auto* cover = dynamic_cast<CoverBound*>(list->cover);
        list->dispose();
        ASSERT_NE(cover, nullptr) << c.kind->id();
        EXPECT_EQ(cover->type, c.type) << c.kind->id();
        EXPECT_EQ(cover->level, c.level) << c.kind->id();
        EXPECT_EQ(cover->bee, c.bee) << c.kind->id();
        cover->dispose();
        t->dispose();
    }
    struct TileCase {
        const TileType* kind;
        const char* id;
    };
    const TileCase tiles[] = {{&TileRegistry::Ice(1), "ice"},
                              {&TileRegistry::Golden(0), "golden"},
                              {&TileRegistry::Jam(), "jam"},
                              {&TileRegistry::Gum(), "gum"}};
    for (const TileCase& c : tiles) {
        // Tiles are made from the type itself, without a template around it, so there is only the
        // engine tile to dispose.
        Tile* tile = importer.importTile(c.kind, rig.cell(0, 0));
        ASSERT_NE(tile, nullptr) << c.id;
        EXPECT_EQ(tile->getID(), c.id);
        tile->dispose();
    }
    // From here on no import is open: importPlate works without one.
    importer.endImport();
    struct PlateCase {
        const PlateType* kind;
        const char* id;
    };
    const PlateCase plates[] = {{&PlateRegistry::Blocker(), "blocker"},
                                {&PlateRegistry::TripleBlocker(2), "triple_blocker"},
                                {&PlateRegistry::Solid(), "solid"}};
    for (const PlateCase& c : plates) {
        PlateTemplate* t = PlateTemplate::Make(*c.kind);
        Plate* plate = importer.importPlate(t);
        ASSERT_NE(plate, nullptr) << c.id;
        EXPECT_EQ(plate->getID(), c.id);
        plate->dispose();
        t->dispose();
    }
    // A null template gives no plate, as with the other pieces.
    EXPECT_EQ(importer.importPlate(nullptr), nullptr);
}

// These tile types carry parameters of their own, so the test looks at the concrete class and its
// fields instead of the id alone.
TEST(LevelImporterTest, GrassRoadAndBeltTilesBecomeTheirEngineKinds) {
    ChipRig rig;
    Import import(rig);
    // The two directions differ on purpose: with equal values, a swap of dir_from and dir_to would
    // go unseen.
    Tile* belt = LevelImporter::Instance().importTile(&TileBelt::Get(2, 3), rig.cell(0, 0));
    auto* engineBelt = dynamic_cast<BeltTile*>(belt);
    ASSERT_NE(engineBelt, nullptr);
    EXPECT_EQ(engineBelt->dir_from, 2);
    EXPECT_EQ(engineBelt->dir_to, 3);
    belt->dispose();
    Tile* grass = LevelImporter::Instance().importTile(&TileGrass::Instance(), rig.cell(0, 0));
    ASSERT_NE(dynamic_cast<TileEngineGrass*>(grass), nullptr);
    grass->dispose();
    // The mask stays 5 while built takes both values, which shows that the two are carried over
    // independently.
    for (bool built : {true, false}) {
        auto* road = dynamic_cast<RoadTile*>(
            LevelImporter::Instance().importTile(&TileRegistry::Road(5, built), rig.cell(0, 0)));
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(road->mask, 5);
        EXPECT_EQ(road->built, built);
        road->dispose();
    }
}

// A whole level through the engine's initialisation: every piece lands in its cell, and the
// colourless chips are coloured without a ready match once the import closes.
TEST(LevelImporterTest, ALevelBecomesALiveBoard) {
    // Declared before the engine, which is handed a pointer to it, so the listener is destroyed
    // after the engine.
    RecordingListener listener;
    Match3Engine engine;
    engine.setListener(&listener);
    engine.setConstants(&gameConstants());
    LevelInstance instance;
    instance.level = std::make_unique<Level>();
    instance.seed = 11;
    Level& level = *instance.level;
    level.info.mode = &LevelMode::Tasks;
    level.info.limit = 5;
    level.info.colors().setFromCount(6);
    ChipMundaneRegistry& regular = ChipRegistry::Regulars();
    // An x is a colourless chip. The one at (0,2) follows two reds, so red there would be a ready
    // match; the other three lie at (1,2), (2,0) and (2,1).
    const char* rows[] = {"rrx", "gbx", "xxy"};
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            const char ch = rows[r][c];
            // Any letter other than r, g, b and y falls through to colourless.
            const Color& color = ch == 'r'   ? Color::Red
                                 : ch == 'g' ? Color::Green
                                 : ch == 'b' ? Color::Blue
                                 : ch == 'y' ? Color::Yellow
                                             : Color::Colorless;
            level.field.cells.getCell(r, c).setChip(
                ChipTemplate::Make(regular.Normal(color), nullptr));
        }
    }
    // The extra pieces go on cells that also hold a chip, so the checks below can tell that
    // neither displaces the other: honey with the blue chip at (1,1), ice with the yellow one at
    // (2,2).
    level.field.cells.getCell(1, 1).covers.put(CoverTemplate::Make(CoverRegistry::Honey(1)));
    level.field.cells.getCell(2, 2).tiles.put(TileTemplate::Make(TileRegistry::Ice(1)));
    level.field.borders.getBorder(0, 0, Side::Right)
        .setPlate(PlateTemplate::Make(PlateRegistry::Blocker()));
    // Runs the whole import, so chips, pieces, mode, limit, colours and seed must all be set on
    // the level before it.
    engine.initializeFromLevel(instance, EnginePresetRegistry::Ambermoor, nullptr);

    Field& field = engine.field();
    ColorSet& colors = engine.colors();
    EXPECT_EQ(field.getAnyCell(0, 0)->currentChip->getColor(), colors.translate(Color::Red));
    EXPECT_EQ(field.getAnyCell(1, 1)->currentChip->getColor(), colors.translate(Color::Blue));
    auto* honey = dynamic_cast<CoverBound*>(field.getAnyCell(1, 1)->covers.top);
    // A null here means either no cover at all or one of another class; both would break the next
    // line.
    ASSERT_NE(honey, nullptr);
    EXPECT_EQ(honey->type, CoverBound::TYPE_HONEY);
    ASSERT_NE(field.getAnyCell(2, 2)->tiles.top, nullptr);
    EXPECT_EQ(field.getAnyCell(2, 2)->tiles.top->getID(), "ice");
    EngineBorder* border = field.getAnyBorder(0, 0, Side::Right);
    ASSERT_NE(border, nullptr);
    ASSERT_NE(border->plate(), nullptr);
    EXPECT_EQ(border->plate()->getID(), "blocker");
    // Goes over the whole board, so it includes the four chips that began without a colour. Each
    // must have one now, and none may be part of a match.
    for (EngineCell* cell : field.allCells()) {
        ASSERT_NE(cell->currentChip, nullptr) << cell->row << "," << cell->column;
        ASSERT_NE(cell->currentChip->getColor(), nullptr) << cell->row << "," << cell->column;
        EXPECT_FALSE(field.hasMatchAround(*cell)) << cell->row << "," << cell->column;
    }
}

// tests/tools/import_golden.py: the draws of a whole import, from the level seed to the
// colorizer's colours.
constexpr int32_t kImportSlots[] = {1, 3};
// The generator's state once the import is done. It also catches a change that leaves both colours
// right but draws more or fewer numbers.
constexpr const char* kImportState = "Xoshiro128{2066976637, 1772105356, 404048915, 1356981850}";

// Two colourless chips stand between coloured ones in a single row. Their colours and the final
// generator state are compared with fixed values, so a draw added, dropped or moved in the import
// shows up here.
TEST(LevelImporterTest, AWholeImportDrawsInItsFixedOrder) {
    RecordingListener listener;
    Match3Engine engine;
    engine.setListener(&listener);
    engine.setConstants(&gameConstants());
    LevelInstance instance;
    instance.level = std::make_unique<Level>();
    // The expected slots and state hold for this seed with the six colours set below; changing
    // either one means producing the constants again.
    instance.seed = 11;
    Level& level = *instance.level;
    level.info.mode = &LevelMode::Tasks;
    level.info.limit = 5;
    level.info.colors().reset();
    level.info.colors().setFromCount(6);
    const Color* row[] = {&Color::Red, &Color::Colorless, &Color::Green, &Color::Colorless,
                          &Color::Blue};
    for (int32_t c = 0; c < 5; ++c) {
        level.field.cells.getCell(0, c).setChip(
            ChipTemplate::Make(ChipRegistry::Regulars().Normal(*row[c]), nullptr));
    }
    engine.initializeFromLevel(instance, EnginePresetRegistry::Ambermoor, nullptr);
    ColorSet& colors = engine.colors();
    // Columns 1 and 3 are the two colourless places. Their colours are looked up by slot in the
    // engine's own colour set: slot 1 for the first and slot 3 for the second.
    EXPECT_EQ(engine.field().getAnyCell(0, 1)->currentChip->getColor(),
              colors.atIndex(kImportSlots[0]));
    EXPECT_EQ(engine.field().getAnyCell(0, 3)->currentChip->getColor(),
              colors.atIndex(kImportSlots[1]));
    // A chip that came with a colour must keep it; the colouring step touches only those without
    // one.
    EXPECT_EQ(engine.field().getAnyCell(0, 0)->currentChip->getColor(),
              colors.translate(Color::Red));
    EXPECT_EQ(engine.rng().stateToString(), kImportState);
}

}  // namespace
