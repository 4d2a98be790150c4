/*
 * Turns the chip and subchip templates of a level into engine pieces for one field at a time. The
 * work is bracketed: beginImport stores the field that the later calls use, and endImport lets the
 * colorizer settle the open colours and then drops the field. Between them importChip picks the
 * class by the template's id, makes the piece and hands coloured kinds to colorize, which gives a
 * colour at once or files a request. The finished piece is returned to the caller and not put into
 * the cell here.
 */
#include "match3/engine/field/LevelImporter.h"

#include <string>

#include "match3/engine/ColorSet.h"
#include "match3/engine/Colorizer.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/ChipColorRequest.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/level/Color.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipID.h"
#include "match3/level/chip/ChipLine.h"
#include "match3/level/chip/ChipMundane.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipType.h"
#include "match3/level/subchip/SubchipID.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/subchip/SubchipType.h"

namespace match3 {

namespace {

// The chip ids of the level model the engine knows but has no piece for yet.
constexpr std::string_view NotBuilt[] = {
    ChipID::ID_DIAMOND, ChipID::ID_CHARACTER, ChipID::ID_FOOD,      ChipID::ID_FROG,
    ChipID::ID_WAFER,   ChipID::ID_WATERFISH, ChipID::ID_EGG,       ChipID::ID_SNAIL,
    ChipID::ID_BIRD,    ChipID::ID_CLAM,      ChipID::ID_GRASSBALL, ChipID::ID_ALTMINE,
    ChipID::ID_ALTBOMB, ChipID::ID_ALTOMNI,   ChipID::ID_ALTLINE,   ChipID::ID_COIN,
    ChipID::ID_COOKIE,  ChipID::ID_MAGICCHIP,
};

// The id is the one shown in the message, which need not be the template's own: in the alternate
// bonus mode importChip passes the alternate kind's id.
[[noreturn]] void refuseUnsupported(std::string_view id) {
    throw EngineExternalError(std::string(LevelImporter::UnsupportedChip),
                              "Chip kind '" + std::string(id) + "' is not supported yet");
}

}  // namespace

LevelImporter& LevelImporter::Instance() {
    // Allocated once and never deleted, so no destructor runs at exit. As the one instance holds
    // the field and the request count, imports cannot be nested.
    static LevelImporter* importer = new LevelImporter();
    return *importer;
}

void LevelImporter::beginImport(Field& field) {
    field_ = &field;
    // Requests left from an import that threw before endImport would refer to its chips, so the
    // colorizer starts empty.
    field.colorizer.reset();
    requestCount_ = 0;
}

void LevelImporter::endImport() {
    Field& field = openField("endImport");
    // Colours are settled only now, when every chip without a fixed colour has filed its request.
    // If this throws, the field stays set until the next beginImport or endImport.
    field.colorizer.apply();
    // The requests point at this import's chips; none may outlive it.
    field.colorizer.reset();
    requestCount_ = 0;
    field_ = nullptr;
}

// The guard for calls that need a field: without beginImport, or after endImport, it throws with
// the operation's name. A second endImport in a row therefore throws too.
Field& LevelImporter::openField(std::string_view operation) const {
    if (!field_)
        throw EngineInternalError("LevelImporter::" + std::string(operation) +
                                  " outside an import");
    return *field_;
}

// Needs no open import. A missing template or type and any id but the energy cube give null
// without an error, unlike importChip, which throws on ids it cannot build.
Subchip* LevelImporter::importSubchip(const SubchipTemplate* subchip, EngineCell*) {
    if (!subchip || !subchip->type() || subchip->type()->id() != SubchipID::ID_ENERGYCUBE)
        return nullptr;
    return SubchipEnergycube::Make();
}

Tile* LevelImporter::importTile(const TileType* tile, EngineCell*) {
    openField("importTile");
    if (!tile)
        return nullptr;
    return nullptr;
}

Chip* LevelImporter::importChip(const ChipTemplate* chipTemplate, EngineCell& cell) {
    Field& field = openField("importChip");
    if (!chipTemplate || !chipTemplate->type())
        return nullptr;
    const ChipType& type = *chipTemplate->type();
    const std::string& id = type.id();
    const bool alternate = field.engine().getBonusMode() == BonusMode::Alternate;

    Chip* chip = nullptr;
    if (id == ChipID::ID_FISH) {
        throw EngineExternalError("obsolete_chip_detected", "Detected obsolete chip: 'fish'");
    } else if (id == ChipID::ID_NORMAL) {
        chip = NormalChip::Make(field);
    } else if (id == ChipID::ID_MINE || id == ChipID::ID_BOMB || id == ChipID::ID_LINE ||
               id == ChipID::ID_TINT || id == ChipID::ID_COLORING || id == ChipID::ID_OMNI ||
               id == ChipID::ID_MULTICOLOR) {
        // The alternate mode is tested before anything is made. Tint, coloring, omni and
        // multicolor templates all end in the last branch, so a tint chip is refused under the id
        // of the alternate omni.
        if (alternate)
            refuseUnsupported(id == ChipID::ID_MINE   ? ChipID::ID_ALTMINE
                              : id == ChipID::ID_BOMB ? ChipID::ID_ALTBOMB
                              : id == ChipID::ID_LINE ? ChipID::ID_ALTLINE
                                                      : ChipID::ID_ALTOMNI);
        if (id == ChipID::ID_MINE)
            chip = MineChip::Make(field);
        else if (id == ChipID::ID_BOMB)
            chip = BombChip::Make(field);
        else if (id == ChipID::ID_LINE)
            chip = LineChip::Make(field, static_cast<const ChipLine&>(type).direction());
        else if (id == ChipID::ID_TINT || id == ChipID::ID_COLORING)
            chip = TintChip::Make(field);
        else
            chip = OmniChip::Make(field);
    } else {
        // Separates the two failures: an id in the list gives the unsupported-chip error, any
        // other gives unknown_chip_id.
        for (std::string_view notBuilt : NotBuilt) {
            if (id == notBuilt)
                refuseUnsupported(id);
        }
        throw EngineExternalError("unknown_chip_id", "can't create engine chip for " + id);
    }

    // Every kind made above is a mundane kind of the level model: regular or fishy.
    if (static_cast<const ChipMundane&>(type).fishy())
        static_cast<MundaneChip*>(chip)->makeFishy();

    // The new chip is not in the cell yet, so currentChip is still the one it held before this
    // call, and its colour can be carried over.
    const EngineColor* previous = cell.currentChip ? cell.currentChip->getColor() : nullptr;
    if (const auto* colored = dynamic_cast<const ChipColored*>(&type)) {
        const Color& levelColor = colored->color();
        // Colorless is recognised by address, not by value, so the level's colour must refer to
        // that one object.
        const bool colorless = &levelColor == &Color::Colorless;
        colorize(*chip, colorless ? nullptr : field.colorSet().translate(levelColor), colorless,
                 previous);
    }
    return chip;
}

// A colour set by the level wins and ends the matter, even when translate found none and
// levelColor is null. Only a colorless template goes on to the cell's previous colour and, if
// there is none or the chip refuses it, to a request.
void LevelImporter::colorize(Chip& chip, const EngineColor* levelColor, bool levelColorless,
                             const EngineColor* previous) {
    if (!levelColorless) {
        // A colour the chip refuses leaves it colourless, without a request.
        if (levelColor && chip.willAcceptColor(levelColor))
            chip.colorize(levelColor);
        return;
    }
    if (previous && chip.willAcceptColor(previous)) {
        chip.colorize(previous);
        return;
    }
    requestColor(chip);
}

// The request objects are reused between imports, with requestCount_ marking how many belong to
// this one. After an import with 5 requests, one with 3 overwrites slots 0 to 2 and leaves the
// other two unused. Holding them by unique_ptr keeps their addresses fixed when the vector grows,
// as the colorizer is handed a reference.
void LevelImporter::requestColor(Chip& chip) {
    if (requestCount_ == requests_.size())
        requests_.push_back(std::make_unique<ChipColorRequest>(chip));
    else
        *requests_[requestCount_] = ChipColorRequest(chip);
    field_->colorizer.addRequest(*requests_[requestCount_]);
    ++requestCount_;
}

}  // namespace match3
