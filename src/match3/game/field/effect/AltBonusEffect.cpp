/*
 * Turns an engine chip that is about to explode into effects on the board. Each method reads the
 * chip's variant by a cast, looks up the chip object and runs effects on the cell and the chip;
 * for mines, lines and bombs the chip's own effect is also handed over as its dead effect. Lines
 * and bombs then pass a blast pattern from the field's constants to the explosions handler,
 * outside the check for a chip object.
 */
#include "match3/game/field/effect/AltBonusEffect.h"

#include <memory>
#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/effect/ExplosionReports.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/trigger/BlastPattern.h"
#include "match3/level/Direction.h"

namespace match3 {

namespace {

// Null when the chip stands on no cell, so callers test the result before running a cell effect.
CellObject* CellOf(GameField& field, const Chip& chip) {
    return chip.currentCell ? field.cells().getCellMapping(*chip.currentCell) : nullptr;
}

// Takes the chip's engine cell rather than a cell object, so the shove does not depend on what the
// field has mapped.
void Blast(GameField& field, const std::shared_ptr<const BlastPattern>& pattern, const Chip& chip) {
    field.handlers().explosions().applyBlast(pattern, chip.currentCell);
}

}  // namespace

void AltBonusEffect::preAltMineExplosion(Chip& chip) {
    if (ChipObject* object = field_.cells().getObjectMapping(chip)) {
        object->deactivate();
        if (CellObject* cell = CellOf(field_, chip))
            cell->runFX("AltMineExplodeCell");
        object->setDeadFX(object->runFX("AltMineExplode"));
    }
}

void AltBonusEffect::preAltLineExplosion(Chip& chip) {
    // A chip that is not an AltLineChip is handled as a normal horizontal line instead of being
    // rejected.
    const auto* line = dynamic_cast<const AltLineChip*>(&chip);
    const int32_t type = line ? line->type() : AltLineChip::TYPE_NORMAL;
    // Directions are compared by address: a line with any direction object other than
    // Direction::Horizontal counts as vertical.
    const bool horizontal = !line || line->direction() == &Direction::Horizontal;
    if (ChipObject* object = field_.cells().getObjectMapping(chip)) {
        // Its activation effect goes on under the explosion.
        CellObject* cell = CellOf(field_, chip);
        const char* stem = "AltLineExplode";
        if (type == AltLineChip::TYPE_LARGE || type == AltLineChip::TYPE_CROSS) {
            // The stem names both effects: TYPE_CROSS gives "AltLineLineExplode" on the chip and
            // "AltLineLineExplodeCell" on the cell.
            stem = type == AltLineChip::TYPE_LARGE ? "AltLineBombExplode" : "AltLineLineExplode";
            if (cell)
                cell->runFX(std::string(stem) + "Cell");
        } else if (cell) {
            cell->runFXWithFlag("AltLineExplodeCell", horizontal);
        }
        // The flag goes to the chip's effect for all three stems, while on the cell the normal
        // line's effect alone takes it.
        object->setDeadFX(object->runFXWithFlag(stem, horizontal));
    }
    const GameConstants& c = field_.constants;
    Blast(field_,
          type == AltLineChip::TYPE_LARGE   ? c.BlastLineBomb
          : type == AltLineChip::TYPE_CROSS ? c.BlastLineLine
          : horizontal                      ? c.BlastLineHor
                                            : c.BlastLineVer,
          chip);
}

void AltBonusEffect::preAltBombExplosion(Chip& chip) {
    // A failed cast leaves super false, so such a chip gets the plain bomb's effects and
    // BlastBomb.
    const auto* bomb = dynamic_cast<const AltBombChip*>(&chip);
    const bool super = bomb && bomb->type() == AltBombChip::TYPE_SUPER;
    if (ChipObject* object = field_.cells().getObjectMapping(chip)) {
        const char* stem = super ? "AltBombBombExplode" : "AltBombExplode";
        object->deactivate();
        if (CellObject* cell = CellOf(field_, chip))
            cell->runFX(std::string(stem) + "Cell");
        object->setDeadFX(object->runFX(stem));
    }
    Blast(field_, super ? field_.constants.BlastBombBomb : field_.constants.BlastBomb, chip);
}

void AltBonusEffect::preAltOmniExplosion(Chip& chip) {
    if (ChipObject* object = field_.cells().getObjectMapping(chip)) {
        object->runFXWithViewAndContainer("AltOmniExplode");
        object->elevate();
    }
}

}  // namespace match3
