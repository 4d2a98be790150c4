#include "match3/game/field/trigger/MagicBoxTriggerManager.h"

#include "error/Error.h"
#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/trigger/MagicBoxTrigger.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cell/FieldCellLookup.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipLook.h"
#include "match3/game/field/chip/DestructionReports.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/trigger/MagicBoxTriggerObject.h"
#include "utils/FreeList.h"

namespace match3 {

// The field resets the manager before its objects go; what is left (a field torn down
// without a reset) only goes back to the pool.
MagicBoxTriggerManager::~MagicBoxTriggerManager() {
    for (MagicBoxTriggerObject* flight : triggers_) {
        flight->flyingChip = nullptr;
        flight->dispose();
    }
}

void MagicBoxTriggerManager::reset() {
    std::vector<MagicBoxTriggerObject*> flights;
    flights.swap(triggers_);
    for (auto it = flights.rbegin(); it != flights.rend(); ++it)
        (*it)->dispose();
}

void MagicBoxTriggerManager::spawnTrigger(CoverMagicBox* box, MagicBoxTrigger* trigger) {
    if (!trigger)
        throw kestrel::Error("a magic box shot reported without its shot");
    if (!trigger->sourceCell || !trigger->cell)
        throw kestrel::Error("a magic box shot without its box's cell or its target cell");
    // The chip in flight is only a picture: it is drawn from the look of a magic chip of
    // the engine's magic colour, and the engine's pools are left alone.
    const EngineColor* magic = gameField_.requireEngine().colors().getMagicColor();
    ChipLook look;
    look.kind = ChipLook::Kind::Magic;
    look.color = magic ? magic->visualColor : nullptr;
    look.description = "magicchip";
    ChipObject* chip =
        ChipFactory::createChipFromLook(look, &gameField_.cells().cellLookup(), &gameField_);
    gameField_.addObject(*chip);
    triggers_.push_back(MagicBoxTriggerObject::Make(gameField_, *chip, box, *trigger));
}

void MagicBoxTriggerManager::onTriggerHit(MagicBoxTrigger* trigger, EngineCell* cell, Chip* oldChip,
                                          Chip* newChip) {
    if (!trigger || !cell || !newChip)
        throw kestrel::Error("a magic box hit reported without its shot, cell or new chip");
    for (auto it = triggers_.begin(); it != triggers_.end(); ++it) {
        MagicBoxTriggerObject* flight = *it;
        if (!flight->follows(trigger))
            continue;
        triggers_.erase(it);
        // Disposed whatever the landing does, so a refused adoption leaves no chip behind.
        try {
            flight->onTriggerHit(*cell, oldChip, *newChip);
        } catch (...) {
            flight->dispose();
            throw;
        }
        flight->dispose();
        return;
    }
    // A shot fired before the board was loaded: the old chip's object must not stay mapped
    // to a chip the engine disposes, and the new chip must be shown in a loaded cell.
    if (oldChip)
        gameField_.handlers().destruction().magicBoxReplacesChip(*oldChip);
    if (gameField_.cells().getCellMapping(*cell))
        gameField_.cells().createChipEntity(cell, newChip);
}

void MagicBoxTriggerManager::update(int32_t dt) {
    for (MagicBoxTriggerObject* flight : triggers_)
        flight->update(dt);
}

}  // namespace match3
