/*
 * Collects the board's goal pieces and pulses them in diagonal waves. initialize builds the sorted
 * element list, start runs one effect per piece that has an object and keeps a handle to it, and
 * update reports whether the hint is still showing. The elements point at live cells and pieces
 * without owning them, so they have to be dropped before those go away. discard only lets go of
 * the handles and elements, while reset also finishes the running pulses.
 */
#include "match3/game/field/hint/GoalHinter.h"

#include <algorithm>
#include <string>

#include "fx/combinators/FXWrap.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/hint/GoalElement.h"

namespace match3 {

namespace {

// Cells with the same sum lie on one diagonal and pulse together: (1, 3) and (2, 2) both give 4.
int32_t Diagonal(const GoalElement* element) {
    return element->cell->row + element->cell->column;
}

// The default case serves the gold tile; under a cover, both chip kinds share one effect.
const char* EffectOf(int32_t type, bool covered) {
    switch (type) {
        case GoalElement::DiamondChip:
            return covered ? "ChipGoalUnderHoneyHint" : "DiamondHint";
        case GoalElement::FishyChip:
            return covered ? "ChipGoalUnderHoneyHint" : "FishHint";
        default:
            return covered ? "TileGoalUnderHoneyHint" : "GoldTileHint";
    }
}

}  // namespace

GoalHinter::~GoalHinter() {
    forgetPulses();
    for (GoalElement* element : elements_)
        element->dispose();
}

double GoalHinter::getFirstDelay() const {
    return constants().FirstGoalHintDelay;
}

double GoalHinter::getPostDelay() const {
    return constants().GoalHintChangeTime;
}

void GoalHinter::initialize() {
    Field& field = engine().field();
    GoalCounter& counter = field.taskManager().counterHasGoal();
    for (EngineCell* cell : field.activeCells) {
        // Cells that count no goals are skipped before their pieces are looked at.
        if (cell->countGoals(field, counter, field.activeFrame) <= 0)
            continue;
        if (Chip* chip = cell->currentChip) {
            if (counter.countGoalsChip(chip) > 0) {
                // A goal chip that is neither a diamond nor fishy gets no element.
                if (chip->isDiamond())
                    elements_.push_back(GoalElement::Make(*cell, *chip, GoalElement::DiamondChip));
                else if (Chip::IsFishy(chip))
                    elements_.push_back(GoalElement::Make(*cell, *chip, GoalElement::FishyChip));
            }
        }
        // Walks the whole tile stack from the top, so a gold tile lying under other tiles is found
        // too.
        for (Tile* tile = cell->tiles.top; tile; tile = tile->next) {
            if (dynamic_cast<TileEngineGold*>(tile) && counter.countGoalsTile(tile) > 0)
                elements_.push_back(GoalElement::Make(*cell, *tile, GoalElement::GoldTile));
        }
    }
    // Orders by diagonal, then by row within it. start relies on this, since it compares
    // neighbours only. The stable sort keeps a cell's chip ahead of its tiles, as they were added.
    std::stable_sort(elements_.begin(), elements_.end(),
                     [](const GoalElement* a, const GoalElement* b) {
                         if (Diagonal(a) != Diagonal(b))
                             return Diagonal(a) < Diagonal(b);
                         return a->cell->row < b->cell->row;
                     });
}

void GoalHinter::start(bool /*first*/) {
    delay_ = constants().GoalHintMinShowTime;
    GameField& field = gameField();
    Field& board = engine().field();
    int32_t group = 0;
    for (size_t i = 0; i < elements_.size(); ++i) {
        const GoalElement& element = *elements_[i];
        // The group number rises by one at each new diagonal, whatever the gap: sums 3, 3, 5 give
        // groups 0, 0, 1. It is counted before the object check, so a piece passed over still
        // takes its place in the order.
        if (i > 0 && Diagonal(&element) != Diagonal(elements_[i - 1]))
            ++group;
        FieldObject* object = nullptr;
        // The piece is stored as its base class, so the type set by initialize decides which cast
        // is valid.
        if (element.type == GoalElement::GoldTile)
            object = field.cells().getObjectMapping(static_cast<const Tile&>(*element.object));
        else
            object = field.cells().getObjectMapping(static_cast<const Chip&>(*element.object));
        // Every piece of an active cell has an object; one without is passed over.
        if (!object)
            continue;
        const bool covered = !element.cell->covers.canAccessThroughAll(board);
        kestrel::FXWrap* pulse = object->runFXWithNumber(EffectOf(element.type, covered), group);
        if (!pulse)
            continue;
        hintFXes_.emplace_back(pulse);
    }
}

size_t GoalHinter::runningPulses() const {
    return static_cast<size_t>(
        std::count_if(hintFXes_.begin(), hintFXes_.end(),
                      [](const auto& pulse) { return pulse.live() != nullptr; }));
}

void GoalHinter::pruneEnded() {
    std::erase_if(hintFXes_, [](const auto& pulse) { return pulse.live() == nullptr; });
}

// True while the hint still shows: either a pulse is live or the minimum show time set by start
// has not run out. Ended pulses are pruned first so that they do not prolong it.
bool GoalHinter::update(double dt) {
    delay_ -= dt;
    pruneEnded();
    return !hintFXes_.empty() || delay_ > 0;
}

void GoalHinter::discard() {
    forgetPulses();
    for (GoalElement* element : elements_)
        element->dispose();
    elements_.clear();
}

void GoalHinter::reset() {
    // Finishing a pulse ends it at once; the handle keeps the wrap until it is let go.
    std::vector<kestrel::FXHold<kestrel::FXWrap>> pulses = std::move(hintFXes_);
    hintFXes_.clear();
    for (auto& pulse : pulses)
        if (kestrel::FXWrap* fx = pulse.live())
            fx->finishInList();
    pulses.clear();
    discard();
}

void GoalHinter::forgetPulses() {
    hintFXes_.clear();
}

}  // namespace match3
