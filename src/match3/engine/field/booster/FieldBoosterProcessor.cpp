/*
 * Turns a booster move into its effect in two stages: applyBooster tells the listener and queues
 * an event, and process, called by that event, picks a branch by the move's dynamic type. The
 * branches with a target ask the field's matching canApply check before they fetch a cell, then
 * end in a locked hit, a volley of arrows or a chip swap. A failed check goes to reportGone, which
 * informs the listener and leaves the board as it is.
 */
#include "match3/engine/field/booster/FieldBoosterProcessor.h"

#include <string>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/booster/EventBooster.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/move/booster/BoosterCrossMove.h"
#include "match3/engine/move/booster/BoosterFrogLineMove.h"
#include "match3/engine/move/booster/BoosterHammerMove.h"
#include "match3/engine/move/booster/BoosterHandMove.h"
#include "match3/engine/move/booster/BoosterMalletMove.h"
#include "match3/engine/move/booster/BoosterShuffleMove.h"
#include "match3/engine/move/booster/BoosterWandMove.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/observer/SwapEvent.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/level/Side.h"

namespace match3 {

namespace {

// The order here is the order in which fireArrows reports and adds the arrows, so changing it
// changes the sequence the listener sees.
constexpr std::array<const Side*, 4> CrossSides{&Side::Right, &Side::Bottom, &Side::Left,
                                                &Side::Top};
constexpr std::array<const Side*, 2> HorizontalSides{&Side::Left, &Side::Right};
constexpr std::array<const Side*, 2> VerticalSides{&Side::Top, &Side::Bottom};

}  // namespace

void FieldBoosterProcessor::applyBooster(BoosterMove& booster) {
    field_.listener().onBoosterApplied(&booster);
    Match3Engine& engine = field_.engine();
    // A booster applied at timestamp 40 is carried out at 41, from the event's own clone.
    engine.queueEvent(engine.timestamp() + 1, EventBooster::Make(booster));
}

void FieldBoosterProcessor::process(BoosterMove& booster) {
    if (auto* m = dynamic_cast<BoosterHammerMove*>(&booster)) {
        // The check has to come first, because the pointer from getActiveCell is dereferenced
        // below without a test of its own.
        if (!field_.canApplyHammer(m->row, m->column))
            return reportGone(booster, m->row, m->column);
        hitAndLock(*field_.getActiveCell(m->row, m->column), HitSource::ID_BOOSTER_HAMMER,
                   HitSource::FLAG_DESTROY);
    } else if (auto* m = dynamic_cast<BoosterMalletMove*>(&booster)) {
        if (!field_.canApplyMallet(m->row, m->column))
            return reportGone(booster, m->row, m->column);
        // Unlike the hammer's, this hit carries no destroy flag.
        hitAndLock(*field_.getActiveCell(m->row, m->column), HitSource::ID_BOOSTER_MALLET, 0);
    } else if (auto* m = dynamic_cast<BoosterCrossMove*>(&booster)) {
        if (!field_.canApplyCross(m->row, m->column))
            return reportGone(booster, m->row, m->column);
        fireArrows(*field_.getActiveCell(m->row, m->column), CrossSides,
                   HitSource::ID_BOOSTER_CROSS);
    } else if (auto* m = dynamic_cast<BoosterFrogLineMove*>(&booster)) {
        if (!field_.canApplyFrogLine(m->row, m->column))
            return reportGone(booster, m->row, m->column);
        fireArrows(*field_.getActiveCell(m->row, m->column), HorizontalSides,
                   HitSource::ID_BOOSTER_FROG_LINE);
    } else if (auto* m = dynamic_cast<BoosterWandMove*>(&booster)) {
        if (!field_.canApplyWand(m->row, m->column))
            return reportGone(booster, m->row, m->column);
        fireArrows(*field_.getActiveCell(m->row, m->column), VerticalSides,
                   HitSource::ID_BOOSTER_WAND);
    } else if (auto* m = dynamic_cast<BoosterHandMove*>(&booster)) {
        // One check covers both cells, and a failure is reported at the first: a hand move from
        // row 2, column 3 to row 2, column 4 is reported at row 2, column 3.
        if (!field_.canApplyHand(m->fromRow, m->fromColumn, m->toRow, m->toColumn))
            return reportGone(booster, m->fromRow, m->fromColumn);
        EngineCell* from = field_.getActiveCell(m->fromRow, m->fromColumn);
        EngineCell* to = field_.getActiveCell(m->toRow, m->toColumn);
        // Reported before the swap starts, so that the listener gets each chip together with the
        // cell it is leaving.
        field_.listener().onChipsSwap(from, to, from->currentChip, to->currentChip,
                                      &SwapEvent::BoosterHand);
        // The hand only exchanges the chips: chips that fire when swapped stay put.
        field_.startSwap(from, to, false, field_.constants().BoosterHandSwapTime);
    } else if (dynamic_cast<BoosterShuffleMove*>(&booster)) {
        // The shuffle has no target cell, so there is nothing to check or to report as gone.
        field_.reshuffle();
    } else {
        throw EngineInternalError("unknown booster move");
    }
}

void FieldBoosterProcessor::hitAndLock(EngineCell& cell, int32_t hitID, int32_t flags) {
    HitSource* hit = HitSource::Make(hitID, 0, 0, flags, &cell);
    field_.doSingleCellHit(&cell, hit);
    // The source is made and disposed within this method, so it must not be used after the hit has
    // returned.
    hit->dispose();
    field_.lockCell(cell, field_.constants().BoosterHammerLockTime);
}

// The side count is a template parameter, so one body serves both array sizes: the cross adds four
// triggers, the frog line and the wand two each.
template <std::size_t N>
void FieldBoosterProcessor::fireArrows(EngineCell& cell, const std::array<const Side*, N>& sides,
                                       int32_t hitID) {
    // Read once before the first arrow is added, so the arrows and the closing hit share the same
    // flags even if the cell changes in between.
    const int32_t flags = field_.getHitFlags(&cell);
    const int32_t tag = field_.makeNextTag();
    for (const Side* side : sides) {
        ArrowTrigger* arrow =
            ArrowTrigger::Make(&cell, 0, *side, ArrowTrigger::Normal, tag, true, flags, hitID);
        field_.listener().onBoosterCrossSpawnsArrow(&cell, arrow);
        field_.addTrigger(arrow);
    }
    HitSource* hit = HitSource::Make(hitID, 0, tag, flags, &cell);
    field_.doSingleCellHit(&cell, hit);
    hit->dispose();
}

// Goes through the listener instead of throwing, so a booster that lost its target does not break
// off the tick.
void FieldBoosterProcessor::reportGone(const BoosterMove& booster, int32_t row, int32_t column) {
    field_.listener().onError(TargetGone,
                              "Booster '" + std::string(booster.getTypeID()) + "' at row " +
                                  std::to_string(row) + ", column " + std::to_string(column) +
                                  " does nothing: its target is gone",
                              nullptr);
}

}  // namespace match3
