/*
 * Decides from the edges between cells whether a gravity hint is due and plays it as waves of
 * arrows. initialize scans the active cells, sets the flag that hasHint reports and fills roots_
 * with the entry cells; update then calls spawnWave at a fixed interval. A wave consumes the roots
 * it began with and leaves the targets it reached as the next ones, while cells_ keeps the wave in
 * which a cell was last marked. initialize appends to roots_, so discard has to empty it before
 * the next scan.
 */
#include "match3/game/field/hint/GravityHinter.h"

#include <cmath>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/CellEdgeType.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/CellType.h"
#include "match3/level/GravityHintMode.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"

namespace match3 {

double GravityHinter::getFirstDelay() const {
    return constants().FirstGoalHintDelay;
}

double GravityHinter::getPostDelay() const {
    return constants().GoalHintChangeTime;
}

void GravityHinter::initialize() {
    Match3Engine& game = engine();
    Field& field = game.field();
    // Without a level the mode is Auto, which leaves the decision to the edges; Always presets the
    // flag, and Never clears it after the scan.
    const GravityHintMode* mode =
        game.level() ? game.level()->info.hintGravity : &GravityHintMode::Auto;
    nonStandardGravity_ = mode == &GravityHintMode::Always;
    for (EngineCell* cell : field.activeCells) {
        for (CellEdge* edge = cell->outgoingFirst; edge; edge = edge->nextOutgoing) {
            const EngineCell* target = edge->target;
            if (edge->derived || !target)
                continue;
            const bool weak = edge->type == &CellEdgeType::Weak;
            if (!weak && target->type != &CellType::Blocked && edge->outSide != &Side::Bottom)
                nonStandardGravity_ = true;
            // A portal that drops down its own column counts as ordinary here: from row 2, column
            // 3 to row 5, column 3 changes nothing, while a target in column 4 or in row 1 sets
            // the flag.
            if (edge->portal != CellEdge::PORTAL_NONE && !weak &&
                (target->column != cell->column || target->row < cell->row))
                nonStandardGravity_ = true;
        }
        bool root = cell->ingoingFirst == nullptr;
        bool fromOutside = false;
        bool strongFromInside = false;
        for (CellEdge* edge = cell->ingoingFirst; edge; edge = edge->nextIngoing) {
            const bool weak = edge->type == &CellEdgeType::Weak;
            const EngineCell* source = edge->source;
            const bool outside =
                !source || !field.activeFrame.contains(source->row, source->column);
            if (edge->generator())
                root = true;
            if (outside) {
                fromOutside = true;
                if (!weak)
                    root = true;
            } else if (!weak) {
                strongFromInside = true;
            }
        }
        // A cell fed from outside by weak edges alone is an entry too, unless a strong edge from
        // inside also feeds it.
        if (root || (fromOutside && !strongFromInside))
            roots_.push_back(cell);
    }
    if (mode == &GravityHintMode::Never)
        nonStandardGravity_ = false;
    if (nonStandardGravity_)
        cells_.clear();
    disposing_ = false;
    timer_ = 0;
}

bool GravityHinter::update(double dt) {
    timer_ += dt;
    // disposing_ stays set after the end, so a second pick in the same wait finds the timer
    // already at GravityHintChangeTime or beyond and ends on its first update.
    if (disposing_)
        return timer_ < constants().GravityHintChangeTime;
    if (timer_ >= constants().GravityHintTravelTime) {
        if (!spawnWave())
            disposing_ = true;
        timer_ = 0;
    }
    return true;
}

bool GravityHinter::TargetShows(const CellEdge& edge) {
    if (edge.derived)
        return false;
    if (edge.type != &CellEdgeType::Weak)
        return true;
    const EngineCell* target = edge.target;
    if (!target || !target->active)
        return false;
    // One strong edge into the target is enough to hide the weak ones that lead there.
    for (const CellEdge* in = target->ingoingFirst; in; in = in->nextIngoing) {
        if (in->type != &CellEdgeType::Weak)
            return false;
    }
    return true;
}

bool GravityHinter::spawnWave() {
    ++waveIndex_;
    GameField& field = gameField();
    const GameConstants& c = constants();
    // The count is fixed before the loop because targets are appended to the same vector; indexing
    // also survives the reallocation a push_back can cause.
    const size_t wave = roots_.size();
    bool spawned = false;
    for (size_t i = 0; i < wave; ++i) {
        EngineCell* cell = roots_[i];
        CellObject* cellObject = cell->active ? field.cells().getCellMapping(*cell) : nullptr;
        if (!cellObject)
            continue;
        // With an interval of 3, a cell marked in wave 5 is skipped through wave 8 (5 + 3 >= 8)
        // and marked again in wave 9. The same test drops a cell that two edges put into one wave.
        auto visited = cells_.find(cell);
        if (visited != cells_.end() && visited->second > 0 &&
            visited->second + c.GravityHintJoinInterval >= waveIndex_)
            continue;
        cells_[cell] = waveIndex_;
        for (CellEdge* edge = cell->outgoingFirst; edge; edge = edge->nextOutgoing) {
            if (!TargetShows(*edge))
                continue;
            const Side& side = *edge->outSide;
            EffectObject* arrow =
                field.createEffect(field.resources.gravityEffect, SortLayer::Effect);
            arrow->attachToObject(*cellObject);
            arrow->setRotation(std::atan2(side.offsetRow, side.offsetColumn));
            if (cell->currentChip) {
                if (ChipObject* chip = field.cells().getObjectMapping(*cell->currentChip))
                    chip->runFXWithTwoNumbers("GravityHint", side.offsetColumn * c.CellSize,
                                              side.offsetRow * c.CellSize);
            }
            roots_.push_back(edge->target);
            spawned = true;
        }
    }
    roots_.erase(roots_.begin(), roots_.begin() + static_cast<std::ptrdiff_t>(wave));
    return spawned;
}

void GravityHinter::discard() {
    roots_.clear();
    cells_.clear();
}

}  // namespace match3
