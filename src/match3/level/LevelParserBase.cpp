/*
 * Carries out the conversions for older level files and reports them through one gate: the first
 * message after begin() is logged and later ones are dropped, while the conversions themselves
 * still take place.
 */
#include "match3/level/LevelParserBase.h"

#include <string>

#include "log/Logger.h"
#include "match3/level/Cell.h"
#include "match3/level/CellMutator.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/LevelField.h"
#include "match3/level/Side.h"
#include "match3/level/chip/ChipID.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipType.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/generator/Generator.h"

namespace match3 {

void LevelParserBase::warning(std::string_view message, const kestrel::Value& args) {
    if (warned_)
        return;
    warned_ = true;
    std::string text(WARNING_PREFIX);
    text += message;
    kestrel::Log.warning(SENDER, text, args);
}

void LevelParserBase::sanitizeTemplate(Cell& cell, ChipTemplate* chip, [[maybe_unused]] bool wave) {
    const std::string& id = chip->type()->id();
    if (id == ChipID::ID_FISH) {
        // A converted chip does not reach cell.setChip, so it has to be disposed here; id belongs
        // to the chip's type and is not read again after this.
        chip->dispose();
        // Replaces whatever mutator the cell's own "mut" key gave it earlier.
        cell.mutator = &CellMutator::MakeFishy;
        warning("Obsolete chip detected: fish, replaced with 'fishy' mutator");
    } else if (id == ChipID::ID_CHOCOLATE) {
        chip->dispose();
        cell.covers.put(CoverTemplate::Make(CoverRegistry::Chocolate(0)));
        warning("Obsolete chip detected: chocolate, replaced with chocolate cover");
    } else {
        cell.setChip(chip);
    }
}

void LevelParserBase::importDefaultGenerator(LevelField& field, int32_t row, int32_t column) {
    field.generators.add(Generator::Make(row, column, Side::Top));
    warning("Old generators");
}

}  // namespace match3
