/*
 * Make fills a pooled flight with its start and end ticks and places, and update then derives the
 * chip's position from the engine's tick alone, so no error builds up between frames. On arrival
 * onTriggerHit gives the chip to the cell mapping and clears flyingChip; dispose must come after
 * it, because it removes from the field whatever chip the flight still holds.
 */
#include "match3/game/field/trigger/MagicBoxTriggerObject.h"

#include <algorithm>

#include "error/Error.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/game/EventContext.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/ChipView.h"
#include "match3/game/field/chip/DestructionReports.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "utils/FreeList.h"

namespace match3 {

MagicBoxTriggerObject* MagicBoxTriggerObject::Make(GameField& gameField, ChipObject& chipObject,
                                                   CoverMagicBox*, MagicBoxTrigger& trigger) {
    if (!trigger.sourceCell || !trigger.cell)
        throw kestrel::Error("a magic box shot without its box's cell or its target cell");
    MagicBoxTriggerObject* flight = kestrel::FreeList<MagicBoxTriggerObject>::Shared().Take();
    flight->trigger = &trigger;
    flight->gameField = &gameField;
    flight->flyingChip = &chipObject;
    flight->timestampBegin = gameField.requireEngine().timestamp();
    flight->timestampEnd = trigger.timestamp;
    const double cellSize = gameField.constants.CellSize;
    flight->posBegin = {trigger.sourceCell->column * cellSize, trigger.sourceCell->row * cellSize};
    flight->posEnd = {trigger.cell->column * cellSize, trigger.cell->row * cellSize};
    flight->vx = flight->posEnd.x - flight->posBegin.x;
    // Solves begin + vy + Gravity / 2 = end, so the curve meets the target at fraction 1. For a
    // level shot vy is -1250, and at 0.5 the offset is -625 + 312.5 = -312.5, which is upward
    // because y grows down the rows.
    flight->vy = (flight->posEnd.y - flight->posBegin.y) - Gravity * 0.5;
    chipObject.placeAtPosition(flight->posBegin.x, flight->posBegin.y);
    chipObject.runFXWithContainerAndNumber(
        "MagicBox_Fly",
        (flight->timestampEnd - flight->timestampBegin) / FieldClock::TicksPerSecond);
    if (ChipView* view = chipObject.view())
        view->setElevated(true);
    return flight;
}

double MagicBoxTriggerObject::Fraction(int32_t timestampBegin, int32_t timestampEnd, int32_t now) {
    // Equal ticks would divide by zero below.
    if (timestampEnd <= timestampBegin)
        return 1;
    const double t = static_cast<double>(now - timestampBegin) /
                     static_cast<double>(timestampEnd - timestampBegin);
    // Ticks 100 to 150 give 0.4 at tick 120; at 160 the raw 1.2 becomes 1, so a chip whose hit is
    // still to come waits at the target.
    return std::clamp(t, 0.0, 1.0);
}

MagicBoxTriggerObject::Point MagicBoxTriggerObject::PositionAt(Point begin, Point end, double t) {
    const double vx = end.x - begin.x;
    const double vy = (end.y - begin.y) - Gravity * 0.5;
    return {begin.x + vx * t, begin.y + vy * t + Gravity * t * t / 2};
}

void MagicBoxTriggerObject::update(double) {
    if (!flyingChip || !gameField || !gameField->engine)
        return;
    const double t = Fraction(timestampBegin, timestampEnd, gameField->engine->timestamp());
    const Point at{posBegin.x + vx * t, posBegin.y + vy * t + Gravity * t * t / 2};
    flyingChip->placeAtPosition(at.x, at.y);
}

void MagicBoxTriggerObject::onTriggerHit(EngineCell& cell, Chip* oldChip, Chip& newChip) {
    ChipObject* chip = flyingChip;
    if (!chip)
        return;
    if (ChipView* view = chip->view())
        view->setElevated(false);
    // Adoption comes before flyingChip is cleared: if it throws, the flight still holds the chip
    // and dispose can remove it.
    gameField->cells().adoptChipObject(*chip, newChip);
    // The mapping owns the chip from here on.
    flyingChip = nullptr;
    if (oldChip)
        gameField->handlers().destruction().magicBoxReplacesChip(*oldChip);
    chip->placeAtCellPosition(cell.row, cell.column);
    chip->runFXWithContainer("MagicBox_Hit");
}

void MagicBoxTriggerObject::dispose() {
    // What is needed later is copied out first, because the flight belongs to the pool after Give
    // and may be taken again.
    ChipObject* chip = flyingChip;
    flyingChip = nullptr;
    GameField* field = gameField;
    trigger.reset();
    gameField = nullptr;
    kestrel::FreeList<MagicBoxTriggerObject>::Shared().Give(this);
    if (chip && field)
        field->removeObject(*chip);
}

}  // namespace match3
