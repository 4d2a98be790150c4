/*
 * Turns the templates of a level into engine pieces and places them in the field. An import is a
 * session: beginImport sets the field, the import methods build pieces into it, and endImport
 * colours the chips whose colour was left open, while abortImport drops those requests. The id of
 * a level type selects both the engine class and the cast used to read its data, so an id must
 * always come with its matching type class. Frogs, snails, eggs and other chips are built in the
 * order the cells are imported, and the seeds drawn on the way come from the engine's generator,
 * so that order affects the result. Unknown chips, covers and plates are refused with an
 * exception, whereas unknown tiles and subchips are skipped.
 */
#include "match3/engine/field/import/LevelImporter.h"

#include <string>

#include "data/Value.h"
#include "error/KestrelError.h"
#include "match3/engine/ColorSet.h"
#include "match3/engine/Colorizer.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/ChipColorRequest.h"
#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/EngineChipWaterFish.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MagicChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/SnailChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/field/cover/BlockCoverKinds.h"
#include "match3/engine/field/cover/CollectorCovers.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverSpawnList.h"
#include "match3/engine/field/cover/GardenStoneSnakeKinds.h"
#include "match3/engine/field/cover/MechanismCovers.h"
#include "match3/engine/field/fossils/EngineFossilSet.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/field/generator/sequence/GeneratorParseError.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/engine/field/generator/sequence/GeneratorUtils.h"
#include "match3/engine/field/generator/sequence/instances/GeneratorRef.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/field/plate/PlateSolid.h"
#include "match3/engine/field/plate/TripleBlocker.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/engine/field/tile/BeltTile.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/Color.h"
#include "match3/level/chip/ChipAltLine.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipFood.h"
#include "match3/level/chip/ChipFrog.h"
#include "match3/level/chip/ChipID.h"
#include "match3/level/chip/ChipLine.h"
#include "match3/level/chip/ChipMundane.h"
#include "match3/level/chip/ChipSnail.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipType.h"
#include "match3/level/chip/ChipTypeBird.h"
#include "match3/level/chip/ChipTypeClam.h"
#include "match3/level/chip/ChipTypeCookie.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/chip/ChipTypeGrassBall.h"
#include "match3/level/chip/ChipWafer.h"
#include "match3/level/chip/ChipWaterFish.h"
#include "match3/level/cover/CoverDataAquarium.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/plate/PlateID.h"
#include "match3/level/plate/PlateTemplate.h"
#include "match3/level/plate/PlateType.h"
#include "match3/level/subchip/SubchipID.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/subchip/SubchipType.h"
#include "match3/level/tile/TileBelt.h"
#include "match3/level/tile/TileGolden.h"
#include "match3/level/tile/TileIce.h"
#include "match3/level/tile/TileRoad.h"
#include "match3/level/tile/TileTemplate.h"
#include "match3/level/tile/TileType.h"

namespace match3 {

namespace {

// The obstacle chips, made from their level kinds without colour.
constexpr std::string_view Obstacles[] = {
    ChipID::ID_FOOD, ChipID::ID_WAFER,  ChipID::ID_EGG,
    ChipID::ID_BIRD, ChipID::ID_CLAM,   ChipID::ID_GRASSBALL,
    ChipID::ID_COIN, ChipID::ID_COOKIE, ChipID::ID_MAGICCHIP,
};

// The simple blockers: one cover class, by type and bee flag.
struct BoundKind {
    // Compared with the id of the level's cover type.
    std::string_view id;
    // One of the CoverBound types, handed to CoverBound::Make.
    int32_t type;
    // Tells a honeybee from plain honey, as the two share TYPE_HONEY.
    bool bee;
};
// importCover searches this table before it asks the other cover families, so an id listed here
// never reaches them. Except for the aquarium, an entry's type must be a CoverTypeBlocker, because
// the level is read through that cast.
constexpr BoundKind BoundKinds[] = {
    {CoverType::ID_BOUNDS, CoverBound::TYPE_BOUND, false},
    {CoverType::ID_HONEY, CoverBound::TYPE_HONEY, false},
    {CoverType::ID_HONEYBEE, CoverBound::TYPE_HONEY, true},
    {CoverType::ID_CHOCOLATE, CoverBound::TYPE_CHOCOLATE, false},
    {CoverType::ID_HOTLAVA, CoverBound::TYPE_HOTLAVA, false},
    {CoverType::ID_STONE, CoverBound::TYPE_STONE, false},
    {CoverType::ID_STATUE, CoverBound::TYPE_STATUE, false},
    {CoverType::ID_FIZZPURPLE, CoverBound::TYPE_FIZZPURPLE, false},
    {CoverType::ID_FIZZBLUE, CoverBound::TYPE_FIZZBLUE, false},
    {CoverType::ID_FROZEN, CoverBound::TYPE_FROZEN, false},
    {CoverType::ID_GUM, CoverBound::TYPE_GUM, false},
    {CoverType::ID_VOLCANO, CoverBound::TYPE_VOLCANO, false},
    {CoverType::ID_HOTVOLCANO, CoverBound::TYPE_HOTVOLCANO, false},
    {CoverType::ID_LEAF, CoverBound::TYPE_LEAF, false},
    {CoverType::ID_AQUARIUM, CoverBound::TYPE_AQUARIUM, false},
};

// "row R, column C".
std::string placeOf(const EngineCell& cell) {
    // Gives, for example, "row 3, column 5" for the error messages, with the cell's own indices
    // unchanged.
    return "row " + std::to_string(cell.row) + ", column " + std::to_string(cell.column);
}

// A block cover laid over another cover of its layer: none of its pieces is placed, and the
// level is refused naming both cells.
void refuseOverlap(const CoverTemplate& cover, const EngineCell& cell, CoverSpawnList* list) {
    // Has to run before any piece of the list is put, or a piece would find itself in its cell.
    // The pieces are compared with what the cells already hold, not with each other. A cover may
    // span several cells, so the clash can lie away from the cell that names the cover.
    for (CoverSpawnList* node = list; node; node = node->next) {
        if (!node->cell->covers.find(node->cover->getLayer()))
            continue;
        // Copied now because the list is disposed before the message is built.
        const int32_t row = node->cell->row;
        const int32_t column = node->cell->column;
        // The pieces are disposed through the list, so they must go before it does.
        for (CoverSpawnList* made = list; made; made = made->next)
            made->cover->dispose();
        list->dispose();
        throw EngineExternalError(
            "overlapping_cover",
            "Cover '" + cover.type->id() + "' at row " + std::to_string(cell.row) + ", column " +
                std::to_string(cell.column) + " overlaps another cover of its layer at row " +
                std::to_string(row) + ", column " + std::to_string(column));
    }
}

}  // namespace

LevelImporter::LevelImporter() = default;
LevelImporter::~LevelImporter() = default;

// The single importer is created on the first call and is not destroyed here. Since the open field
// and the request pool are its members, only one import can be in progress at a time.
LevelImporter& LevelImporter::Instance() {
    static LevelImporter* importer = new LevelImporter();
    return *importer;
}

// Requests left in the colorizer are dropped first, so none of them can mix with this import's.
// Setting the count to zero frees the request objects for reuse without deleting them. A field
// that is still open is replaced without an error.
void LevelImporter::beginImport(Field& field) {
    field_ = &field;
    field.colorizer().reset();
    requestCount_ = 0;
}

void LevelImporter::endImport() {
    Field& field = openField("endImport");
    // Colours are settled only now, when the chips of the whole level have been imported and all
    // requests are known. If this throws, the import stays open until abortImport or the next
    // beginImport.
    field.colorizer().apply();
    // The requests point at this import's chips; none may outlive it.
    field.colorizer().reset();
    requestCount_ = 0;
    field_ = nullptr;
}

// Turns a call outside beginImport and endImport into an internal error that names the operation,
// instead of a null dereference.
Field& LevelImporter::openField(std::string_view operation) const {
    if (!field_)
        throw EngineInternalError("LevelImporter::" + std::string(operation) +
                                  " outside an import");
    return *field_;
}

// Null means the cell has no subchip, and every kind but the energy cube gives that too. It needs
// no open field, unlike the tile, cover and chip imports.
Subchip* LevelImporter::importSubchip(const SubchipTemplate* subchip, EngineCell*) {
    if (!subchip || !subchip->type() || subchip->type()->id() != SubchipID::ID_ENERGYCUBE)
        return nullptr;
    return SubchipEnergycube::Make();
}

// An id that matches nothing gives null, and importCellContents then puts no tile. Each cast
// relies on the id compared just before it.
Tile* LevelImporter::importTile(const TileType* tile, EngineCell*) {
    Field& field = openField("importTile");
    if (!tile)
        return nullptr;
    const std::string& id = tile->id();
    if (id == TileType::ID_GOLDEN)
        return TileEngineGold::Make(field, static_cast<const TileGolden&>(*tile).level());
    if (id == TileType::ID_ICE)
        return TileEngineIce::Make(field, static_cast<const TileIce&>(*tile).level());
    if (id == TileType::ID_JAM)
        return TileEngineJam::Make(field);
    if (id == TileType::ID_GUM)
        return TileEngineGum::Make(field);
    if (id == TileType::ID_GRASS)
        return TileEngineGrass::Make(field);
    if (id == TileType::ID_ROAD) {
        const auto& road = static_cast<const TileRoad&>(*tile);
        RoadTile* made = RoadTile::Make(field, road.mask());
        // The built state is not an argument of Make, so it is set before the tile is handed out.
        made->built = road.built();
        return made;
    }
    if (id == TileType::ID_BELT) {
        const auto& belt = static_cast<const TileBelt&>(*tile);
        return BeltTile::Make(field, belt.from_side(), belt.to_side());
    }
    return nullptr;
}

// Returns a list because one cover template can yield pieces in several cells, with each node
// naming its own cell. The families are asked in turn and the first to answer true has taken the
// cover. The caller must place or dispose the pieces and then dispose the list.
CoverSpawnList* LevelImporter::importCover(const CoverTemplate& cover, EngineCell& cell) {
    Field& field = openField("importCover");
    if (!cover.type)
        return nullptr;
    const std::string& id = cover.type->id();
    for (const BoundKind& kind : BoundKinds) {
        if (id != kind.id)
            continue;
        int32_t level = 0;
        // The aquarium's level comes from the template's data, not from its type; without such
        // data it stays 0.
        if (kind.type == CoverBound::TYPE_AQUARIUM) {
            if (const auto* data = dynamic_cast<const CoverDataAquarium*>(cover.data))
                level = data->level();
        } else {
            level = static_cast<const CoverTypeBlocker&>(*cover.type).level();
        }
        return CoverSpawnList::Create(nullptr, CoverBound::Make(field, kind.type, level, kind.bee),
                                      &cell);
    }
    if (CoverSpawnList* list = nullptr; CollectorCovers::Import(field, cover, cell, list))
        return list;
    if (CoverSpawnList* made = nullptr; ImportMechanismCover(field, cover, cell, made))
        return made;
    if (CoverSpawnList* list = nullptr; ImportBlockCover(field, cover, cell, list))
        return list;
    if (CoverSpawnList* list = nullptr; GardenStoneSnakeKinds::Import(field, cover, cell, list))
        return list;
    // The $(id) in the text is a placeholder for the parameter of that name.
    throw kestrel::KestrelError("invalid_cover_id", "invalid cover id $(id)")
        .withParam("id", kestrel::Value(id));
}

// A missing plate gives null. Since checkPlate has already refused other ids, what is left after
// the two blockers can only be the solid plate. A new plate id therefore needs a branch here as
// well as an entry in checkPlate, or it would come out solid.
Plate* LevelImporter::importPlate(const PlateTemplate* plate) {
    checkPlate(plate);
    if (!plate || !plate->type)
        return nullptr;
    const std::string& id = plate->type->id();
    if (id == PlateID::Blocker)
        return PlateBlocker::Make();
    if (id == PlateID::TripleBlocker)
        return TripleBlocker::Make(plate->type->level());
    return PlateSolid::Make();
}

// Builds nothing, so a plate can be checked on its own. A border without a plate passes.
void LevelImporter::checkPlate(const PlateTemplate* plate) const {
    if (!plate || !plate->type)
        return;
    const std::string& id = plate->type->id();
    if (id != PlateID::Blocker && id != PlateID::TripleBlocker && id != PlateID::Solid)
        throw kestrel::KestrelError("invalid_plate_id", "invalid plate id $(id)")
            .withParam("id", kestrel::Value(id));
}

// The field passed in must be the one given to beginImport: the pieces are made in the open field
// but put into this one.
void LevelImporter::importCellContents(Field& field, EngineCell& cell, Cell& levelCell) {
    // Called even without a subchip, in which case null is put.
    cell.putSubchip(importSubchip(levelCell.subchip(), &cell));
    // The chip is built before it is put, so during importChip the cell still shows its previous
    // chip, whose colour may be carried over.
    if (Chip* chip = importChip(levelCell.chip(), cell))
        cell.putChip(field, chip);
    for (const TileTemplate* tile = levelCell.tiles.top; tile; tile = tile->next) {
        if (Tile* made = importTile(tile->type, &cell))
            cell.putTile(made);
    }
    // Each cover is placed before the next one is imported, so refuseOverlap also catches two
    // covers of the same cell that claim one layer.
    for (const CoverTemplate* cover = levelCell.covers.top; cover; cover = cover->next) {
        CoverSpawnList* list = importCover(*cover, cell);
        if (!list)
            continue;
        refuseOverlap(*cover, cell, list);
        // The target is the node's cell, which for a larger cover need not be the cell being
        // imported.
        for (CoverSpawnList* node = list; node; node = node->next)
            node->cell->putCover(field, node->cover);
        // The nodes have done their work once the covers sit in their cells.
        list->dispose();
    }
}

void LevelImporter::importPlate(Field& field, EngineBorder& border, CellBorder& levelBorder) {
    if (Plate* plate = importPlate(levelBorder.plate()))
        border.putPlate(field, plate);
}

// The type and the rotation are dereferenced without a test, so both must be set in the template.
void LevelImporter::importFossil(Field& field, FossilTemplate& fossil) {
    field.fossils().add(
        field, Fossil::Make(*fossil.type, fossil.cellRow, fossil.cellColumn, *fossil.rotation));
}

// The argument is ignored; the field that gets finished is the one set by beginImport.
void LevelImporter::endImport(Field&) {
    endImport();
}

// Unlike endImport it may be called when no import is open, and then only clears what is already
// clear. The pending requests are dropped without being applied, so the chips waiting for a colour
// do not get one.
void LevelImporter::abortImport(Field&) {
    if (field_)
        field_->colorizer().reset();
    requestCount_ = 0;
    field_ = nullptr;
}

void LevelImporter::importPadlock(Field& field, Padlock& padlock) {
    field.padlockManager().add(EnginePadlock::FromLevel(padlock));
}

// Refuses a bad chip before anything is made or drawn from the generator. importChip and its
// helpers build on this: they read container data and fall through to a default kind without
// testing again.
void LevelImporter::checkChip(Field&, const ChipTemplate* chipTemplate,
                              const EngineCell& cell) const {
    // A cell without a chip is valid.
    if (!chipTemplate || !chipTemplate->type())
        return;
    const std::string& id = chipTemplate->type()->id();
    if (id == ChipID::ID_FISH)
        throw EngineExternalError("obsolete_chip_detected", "Detected obsolete chip: 'fish'");
    // These kinds need no further data. An id added here also needs its own branch in importChip
    // or a helper, because the last branch there turns whatever is left into an omni chip.
    if (id == ChipID::ID_NORMAL || id == ChipID::ID_ALTMINE || id == ChipID::ID_MINE ||
        id == ChipID::ID_DIAMOND || id == ChipID::ID_FROG || id == ChipID::ID_WATERFISH ||
        id == ChipID::ID_CHARACTER || id == ChipID::ID_BOMB || id == ChipID::ID_LINE ||
        id == ChipID::ID_TINT || id == ChipID::ID_COLORING || id == ChipID::ID_OMNI ||
        id == ChipID::ID_MULTICOLOR || id == ChipID::ID_ALTLINE || id == ChipID::ID_ALTBOMB ||
        id == ChipID::ID_ALTOMNI)
        return;
    if (id == ChipID::ID_EGG || id == ChipID::ID_SNAIL) {
        // Without its container the chip would hold nothing to hatch or convert into.
        const auto* data = dynamic_cast<const ChipDataContainer*>(chipTemplate->data());
        // Both the container and its tag must be present, which lets the snail branch dereference
        // them directly.
        if (!data || !data->tag) {
            throw EngineExternalError("missing_chip_data",
                                      "Chip '" + id + "' at " + placeOf(cell) +
                                          " has no container data saying what it holds");
        }
        return;
    }
    // The egg is in this table too but has already returned above, after its data check.
    for (std::string_view obstacle : Obstacles) {
        if (id == obstacle)
            return;
    }
    throw EngineExternalError("unknown_chip_id", "can't create engine chip for " + id);
}

// Works in stages: validate, try the special kinds, try the obstacles, and only then the regular
// kinds that may be fishy and coloured. The first two helpers return finished chips, so the steps
// at the end apply only to what is made in this method. Null means the cell has no chip.
Chip* LevelImporter::importChip(const ChipTemplate* chipTemplate, EngineCell& cell) {
    Field& field = openField("importChip");
    checkChip(field, chipTemplate, cell);
    if (!chipTemplate || !chipTemplate->type())
        return nullptr;
    const ChipType& type = *chipTemplate->type();
    const std::string& id = type.id();
    // In this mode mines, lines, bombs and the omni family become their alternate versions, even
    // though the level names the ordinary ones.
    const bool alternate = field.engine().getBonusMode() == BonusMode::Alternate;

    if (Chip* special = importSpecialChip(field, *chipTemplate, cell))
        return special;
    if (Chip* obstacle = importObstacle(field, *chipTemplate, cell))
        return obstacle;

    Chip* chip = nullptr;
    if (id == ChipID::ID_NORMAL) {
        chip = NormalChip::Make(field);
    } else if (id == ChipID::ID_ALTMINE || (alternate && id == ChipID::ID_MINE)) {
        // An alternate bonus has no colour and no fish.
        return AltMineChip::Make(field);
    } else if (id == ChipID::ID_ALTLINE || (alternate && id == ChipID::ID_LINE)) {
        // The direction sits in a different class for each id. In alternate mode an ordinary line
        // can arrive here, and it must be read as a ChipLine.
        const Direction& direction = id == ChipID::ID_LINE
                                         ? static_cast<const ChipLine&>(type).direction()
                                         : static_cast<const ChipAltLine&>(type).direction();
        return AltLineChip::Make(field, direction);
    } else if (id == ChipID::ID_ALTBOMB || (alternate && id == ChipID::ID_BOMB)) {
        // The alternate branches return at once and so skip the fish and colour steps below.
        return AltBombChip::Make(field);
    } else if (id == ChipID::ID_ALTOMNI ||
               (alternate && (id == ChipID::ID_OMNI || id == ChipID::ID_MULTICOLOR ||
                              id == ChipID::ID_TINT || id == ChipID::ID_COLORING))) {
        return AltOmniChip::Make(field);
    } else if (id == ChipID::ID_MINE) {
        chip = MineChip::Make(field);
    } else if (id == ChipID::ID_BOMB) {
        chip = BombChip::Make(field);
    } else if (id == ChipID::ID_LINE) {
        chip = LineChip::Make(field, static_cast<const ChipLine&>(type).direction());
    } else if (id == ChipID::ID_TINT || id == ChipID::ID_COLORING) {
        chip = TintChip::Make(field);
    } else {
        // After checkChip and the branches above only the omni and multicolor ids can get here.
        chip = OmniChip::Make(field);
    }

    // Every kind made above is a mundane kind of the level model: regular or fishy.
    if (static_cast<const ChipMundane&>(type).fishy())
        static_cast<MundaneChip*>(chip)->makeFishy();

    // Read from the chip now in the cell, which the new one is about to replace; null when the
    // cell is empty or that chip has no colour.
    const EngineColor* previous = cell.currentChip ? cell.currentChip->getColor() : nullptr;
    // A kind without a colour part gives null here and stays as made, without a colour request.
    if (const ChipColored* colored = static_cast<const ChipMundane&>(type).asColored()) {
        const Color& levelColor = colored->color();
        // Colorless is recognised by address, so the level must refer to that very object. It
        // means the colour is open, which is different from having no colour part at all.
        const bool colorless = &levelColor == &Color::Colorless;
        colorize(*chip, colorless ? nullptr : field.colorSet().translate(levelColor), colorless,
                 previous);
    }
    return chip;
}

// Handles kinds that set their own colour rules or carry content. Null tells importChip to go on
// with the next stage.
Chip* LevelImporter::importSpecialChip(Field& field, const ChipTemplate& chipTemplate,
                                       EngineCell& cell) {
    const ChipType& type = *chipTemplate.type();
    const std::string& id = type.id();
    if (id == ChipID::ID_DIAMOND)
        return DiamondChip::Make(field);
    if (id == ChipID::ID_CHARACTER)
        return CharacterChip::Make(field);
    const EngineColor* previous = cell.currentChip ? cell.currentChip->getColor() : nullptr;
    // Colorless becomes null here, so the callers pass a separate flag to keep it apart from a
    // colour that has no translation.
    const auto levelColor = [&field](const Color& color) -> const EngineColor* {
        return &color == &Color::Colorless ? nullptr : field.colorSet().translate(color);
    };
    if (id == ChipID::ID_FROG) {
        const auto& frog = static_cast<const ChipFrog&>(type);
        FrogChip* chip = FrogChip::Make(field, frog.trait(), frog.level());
        const bool colorless = &frog.color() == &Color::Colorless;
        // A colourless frog takes one plain draw: the previous chip's colour is not kept.
        colorize(*chip, levelColor(frog.color()), colorless, nullptr);
        return chip;
    }
    if (id == ChipID::ID_WATERFISH) {
        const Color& color = static_cast<const ChipWaterFish&>(type).color();
        Chip* chip = EngineChipWaterFish::Make(field);
        // An open colour may be taken from the previous chip, as for the regular kinds but not for
        // the frog or the snail.
        colorize(*chip, levelColor(color), &color == &Color::Colorless, previous);
        return chip;
    }
    if (id == ChipID::ID_SNAIL) {
        const auto& data = static_cast<const ChipDataContainer&>(*chipTemplate.data());
        // The first draw is seed1 and the second seed2. Reordering these, or drawing anything
        // between them, would change this snail and every later draw.
        const int32_t seed1 = field.engine().rng().next(32);
        const int32_t seed2 = field.engine().rng().next(32);
        sequence::GeneratorPtr content;
        // Inline data holds the text of a sequence, which is parsed here; any other type names a
        // sequence kept elsewhere and is stored as a reference.
        if (data.type != ChipDataContainer::TYPE_INLINE) {
            content.reset(new sequence::GeneratorRef(*data.tag));
        } else {
            // The parser knows nothing of the field, so its error is rethrown with the snail's
            // place added and the code kept.
            try {
                content = sequence::GeneratorParser::Instance().parse(*data.tag);
            } catch (const sequence::GeneratorParseError& e) {
                throw EngineExternalError(sequence::GeneratorParseError::Code,
                                          "Snail at " + placeOf(cell) + ": " + e.why());
            }
            // Only inline content is checked at this point; for a reference nothing but the tag is
            // known here.
            sequence::GeneratorUtils::RefuseEmptySnail(*content, "Snail at " + placeOf(cell));
        }
        // Made after the content is ready, so a failed parse leaves no snail behind.
        SnailChip* chip = SnailChip::Make(field, seed1, seed2);
        chip->setGenerator(std::move(content));
        const Color& color = static_cast<const ChipSnail&>(type).color();
        // Null is passed for the previous colour, so an open colour always leads to a request.
        colorize(*chip, levelColor(color), &color == &Color::Colorless, nullptr);
        return chip;
    }
    return nullptr;
}

// Builds kinds that take level, state or type straight from the level model and get no colour
// request. Null means the id is not an obstacle.
Chip* LevelImporter::importObstacle(Field& field, const ChipTemplate& chipTemplate,
                                    const EngineCell& cell) {
    const ChipType& type = *chipTemplate.type();
    const std::string& id = type.id();
    if (id == ChipID::ID_FOOD)
        return FoodChip::Make(field, static_cast<const ChipFood&>(type).level());
    if (id == ChipID::ID_WAFER)
        return WaferChip::Make(field, static_cast<const ChipWafer&>(type).level());
    if (id == ChipID::ID_COOKIE)
        return CookieChip::Make(field, static_cast<const ChipTypeCookie&>(type).level());
    if (id == ChipID::ID_COIN)
        return CoinChip::Make(field);
    if (id == ChipID::ID_GRASSBALL) {
        const auto& ball = static_cast<const ChipTypeGrassBall&>(type);
        return GrassBallChip::Make(field, ball.type(), ball.level());
    }
    if (id == ChipID::ID_BIRD)
        return EngineChipBird::Make(field, static_cast<const ChipTypeBird&>(type).state());
    if (id == ChipID::ID_CLAM)
        return EngineChipClam::Make(field, static_cast<const ChipTypeClam&>(type).is_open());
    // The magic chip gets its colour at creation from the engine's colours, so it does not take
    // part in the colour requests.
    if (id == ChipID::ID_MAGICCHIP)
        return MagicChip::Make(field, field.engine().colors().getMagicColor());
    // All other obstacles have returned by now, so the rest of the method deals with the egg
    // alone.
    if (id != ChipID::ID_EGG)
        return nullptr;
    // The seeds first, then the content: a parse error leaves no egg behind.
    EngineRNG& rng = field.engine().rng();
    // Drawn in the same order as for the snail, and likewise part of the generator's sequence.
    const int32_t seed1 = rng.next(32);
    const int32_t seed2 = rng.next(32);
    const auto& content = static_cast<const ChipDataContainer&>(*chipTemplate.data());
    sequence::GeneratorPtr generator;
    if (content.type == ChipDataContainer::TYPE_INLINE) {
        generator = sequence::GeneratorParser::Instance().parse(content.tag.value_or(""));
        sequence::GeneratorUtils::RefuseEmptySnail(*generator, "Egg at " + placeOf(cell));
    } else
        generator = sequence::GeneratorPtr(new sequence::GeneratorRef(content.tag));
    EngineChipEgg* egg =
        EngineChipEgg::Make(field, static_cast<const ChipTypeEgg&>(type).level(), seed1, seed2);
    // The egg takes over the sequence; the local pointer is empty afterwards.
    egg->generator = std::move(generator);
    return egg;
}

// Settles a colour in one of three ways: the level's own colour, the previous chip's colour, or a
// request answered later. The last two apply only when the level leaves the colour open.
void LevelImporter::colorize(Chip& chip, const EngineColor* levelColor, bool levelColorless,
                             const EngineColor* previous) {
    if (!levelColorless) {
        // A colour the chip refuses leaves it colourless, without a request.
        if (levelColor && chip.willAcceptColor(levelColor))
            chip.colorize(levelColor);
        return;
    }
    // A previous colour that the chip refuses is not an error; the chip then asks for a colour
    // like any other.
    if (previous && chip.willAcceptColor(previous)) {
        chip.colorize(previous);
        return;
    }
    requestColor(chip);
}

// Reuses request objects from earlier imports. If one import made 3 requests and the next makes 5,
// the first 3 are overwritten and 2 are added. The count never exceeds the size of the pool, and
// the entry at that index is the next one free.
void LevelImporter::requestColor(Chip& chip) {
    if (requestCount_ == requests_.size())
        requests_.push_back(std::make_unique<ChipColorRequest>(chip));
    else
        *requests_[requestCount_] = ChipColorRequest(chip);
    // The field is used without a check because importChip, through which every call comes, has
    // already made sure that an import is open.
    field_->colorizer().addRequest(*requests_[requestCount_]);
    ++requestCount_;
}

}  // namespace match3
