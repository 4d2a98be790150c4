/*
 * Moves a line shot over the board as a chain of timed steps. Adding the trigger locks the rays
 * ahead and plans the first step; each step queues one tick for its middle, which hits the borders
 * being crossed, and one for its end, which hits the cells reached and then plans the next step or
 * destroys the trigger. One hit source serves all the lanes, so its tag is rewritten before each
 * lane's hit. A bit mask holds the lanes that still hit; the flight goes on even with an empty
 * mask until the position leaves the active frame.
 */
#include "match3/engine/trigger/ArrowTrigger.h"

#include <algorithm>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/Event.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Side.h"
#include "utils/FreeList.h"

namespace match3 {

// The cell must not be null, and side is kept by address, so it has to outlive the arrow. Every
// field is set anew because a pooled object may carry values from an earlier flight; the lane mask
// stays empty until onAdded.
ArrowTrigger* ArrowTrigger::Make(EngineCell* cell, int32_t colorMask, const Side& side,
                                 int32_t type, int32_t tag, bool hardLock, int32_t hitFlags,
                                 int32_t hitID) {
    ArrowTrigger* arrow = kestrel::FreeList<ArrowTrigger>::Immortal().Take();
    arrow->startRow_ = arrow->row = cell->row;
    arrow->startCol_ = arrow->col = cell->column;
    arrow->cell = cell;
    arrow->side = &side;
    arrow->colorMask = colorMask;
    arrow->type = type;
    arrow->hitSource = HitSource::Make(hitID, colorMask, tag, hitFlags, cell);
    arrow->wave = ExplosionWave::Make(arrow);
    // The centre lane and, for a large arrow, the two beside it.
    arrow->wave->reserve(3);
    arrow->travelsCount = 0;
    arrow->activeMask = 0;
    arrow->alive = false;
    arrow->tag = arrow->tag_left = arrow->tag_right = tag;
    arrow->hardLock = hardLock;
    return arrow;
}

int32_t ArrowTrigger::ComputeMaxFlightTime(const Field& field) {
    const int32_t n = std::max(field.activeFrame.columns(), field.activeFrame.rows());
    int32_t total = 0;
    // Crossing nine columns from column 0 takes steps to columns 1 to 9, the last one outside the
    // frame: samples 0 to 8, the same indices planStep reads.
    for (int32_t i = 0; i < n; ++i)
        total += field.constants().LineArrowDragEq.getSample(i);
    return total;
}

void ArrowTrigger::onAdded(Field& f) {
    Trigger::onAdded(f);
    const int32_t dr = side->offsetRow;
    const int32_t dc = side->offsetColumn;
    activeMask = MaskCenterBit;
    f.applyRayLock(startRow_, startCol_, 0, *side, hardLock);
    if (isLarge()) {
        // (dc, -dr) is the flight offset turned by a right angle. With offset (0, 1) the side
        // lanes start at row + 1 and row - 1 in the same column; hitBorders and hitCells must use
        // the same signs for the same bits.
        f.applyRayLock(startRow_ + dc, startCol_ - dr, 0, *side, hardLock);
        f.applyRayLock(startRow_ - dc, startCol_ + dr, 0, *side, hardLock);
        activeMask = MaskCenterBit | MaskTopBit | MaskBottomBit;
    }
    alive = true;
    planStep(f, f.engine().timestamp());
}

void ArrowTrigger::planStep(Field& f, int32_t now) {
    // The position advances at planning time, so while both ticks are pending row and col already
    // name the cell ahead, not the one being left.
    row += side->offsetRow;
    col += side->offsetColumn;
    cell = f.getActiveCell(row, col);
    const int32_t end = now + f.constants().LineArrowDragEq.getSample(travelsCount);
    ++travelsCount;
    // Halved in 64 bits: the sum of two ticks may not fit an int32_t.
    const int32_t middle =
        static_cast<int32_t>((static_cast<int64_t>(now) + static_cast<int64_t>(end)) / 2);
    // With now at 100 and a sample of 7, the middle falls on 103 and the end on 107.
    queueTick(middle, ID_STEP_MIDDLE, Event::LAYER_HIT_GROUP);
    queueTick(end, ID_STEP_END, Event::LAYER_HIT_GROUP);
}

void ArrowTrigger::processTick(int32_t timestamp, Field& f, int32_t id) {
    if (id == ID_STEP_MIDDLE) {
        hitBorders(f);
        return;
    }
    hitCells(f);
    // The alive flag makes this report happen once, though the empty mask is seen again at each
    // later step. A Drill arrow keeps its bits in hitCells and so does not get here.
    if (activeMask == 0 && alive) {
        alive = false;
        f.listener().onArrowDisarmed(this);
    }
    // Tested after the hit, so the step that leaves the frame is still played out. A position
    // inside the frame without an active cell does not end the flight.
    if (!f.activeFrame.contains(row, col)) {
        destroy();
        return;
    }
    planStep(f, timestamp);
}

void ArrowTrigger::hitBorders(Field& f) {
    const int32_t dr = side->offsetRow;
    const int32_t dc = side->offsetColumn;
    // Steps back to the cell being left, since the border is looked up from there on the flight
    // side: flying from column 3 to 4, it is column 3's border. A border hit leaves the lane mask
    // as it is.
    const int32_t pr = row - dr;
    const int32_t pc = col - dc;
    const auto hitBorder = [&](int32_t r, int32_t c, int32_t laneTag) {
        EngineBorder* border = f.getActiveBorder(r, c, *side);
        if (!border)
            return;
        f.listener().onArrowPropagateBorderBegin(this, border);
        hitSource->tag = laneTag;
        f.doBorderHit(border, hitSource);
        f.listener().onArrowPropagateBorderEnd();
    };
    if (activeMask & MaskCenterBit)
        hitBorder(pr, pc, tag);
    if (!isLarge())
        return;
    if (activeMask & MaskTopBit)
        hitBorder(pr + dc, pc - dr, tag_left);
    if (activeMask & MaskBottomBit)
        hitBorder(pr - dc, pc + dr, tag_right);
}

void ArrowTrigger::hitCells(Field& f) {
    wave->clear();
    const int32_t dr = side->offsetRow;
    const int32_t dc = side->offsetColumn;
    const auto hitLane = [&](int32_t bit, EngineCell* target, int32_t laneTag) {
        if (!(activeMask & bit))
            return;
        // The hit comes first in the condition, so a Drill lane hits as well and merely ignores
        // being stopped. The cell joins the wave even when its lane has just ended, which keeps it
        // open to arrivals until the next hitCells clears the wave.
        if (hitCell(f, target, laneTag) && type != Drill)
            activeMask &= ~bit;
        wave->add(target);
    };
    hitLane(MaskCenterBit, cell, tag);
    if (!isLarge())
        return;
    hitLane(MaskTopBit, f.getActiveCell(row + dc, col - dr), tag_left);
    hitLane(MaskBottomBit, f.getActiveCell(row - dc, col + dr), tag_right);
}

bool ArrowTrigger::hitCell(Field& f, EngineCell* target, int32_t laneTag) {
    hitSource->tag = laneTag;
    f.listener().onArrowPropagateBegin(this, target);
    const bool consumed = f.doSingleCellHit(target, hitSource);
    f.listener().onArrowPropagateEnd();
    return consumed;
}

void ArrowTrigger::onChipEnteredExplosionWave(ExplosionWave&, Field& f, EngineCell& at,
                                              Chip& chip) {
    f.listener().onChipFallsIntoArrowBegin(this, &at, &chip);
    f.doSingleHit(&chip, hitSource);
    f.listener().onChipFallsIntoArrowEnd();
}

void ArrowTrigger::onCoverEnteredExplosionWave(ExplosionWave&, Field& f, EngineCell& at, Cover&) {
    f.doSingleCellHit(&at, hitSource);
}

void ArrowTrigger::onRemoved() {
    field()->listener().onArrowDecays(this);
    Trigger::onRemoved();
}

void ArrowTrigger::dispose() {
    releaseTrigger();
    if (wave) {
        wave->dispose();
        wave = nullptr;
    }
    if (hitSource) {
        hitSource->dispose();
        hitSource = nullptr;
    }
    cell = nullptr;
    side = nullptr;
    alive = false;
    activeMask = 0;
    // Has to come last, because the list may hand the object out again, and must name the same
    // list that Make takes from.
    kestrel::FreeList<ArrowTrigger>::Immortal().Give(this);
}

}  // namespace match3
