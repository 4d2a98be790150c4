/*
 * Plays an explosion as a sequence of waves, each a set of cell offsets around the bomb's cell
 * with its own duration. Adding the trigger locks the area and plans wave 0; halfway through a
 * wave the borders between neighbouring cells are hit, and at its end the cells themselves. Then
 * the index moves on and the next wave is planned from that tick, until none is left and the
 * trigger destroys itself. The wave object holds the cells hit last, so chips and covers arriving
 * there between two ticks are hit with the same hit source.
 */
#include "match3/engine/trigger/BombTrigger.h"

#include <cstdlib>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/Event.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/math/CellsPattern.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/ExplosionPattern.h"
#include "match3/level/Side.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// The offsets of a middle tick; shared by every explosion, used within one tick only.
std::vector<const CellOffset*>& scratchOffsets() {
    // Static so that its capacity is reused from tick to tick. A caller must finish with the list
    // before another one fills it.
    static std::vector<const CellOffset*> offsets;
    return offsets;
}

void appendOffsets(std::vector<const CellOffset*>& out, const CellsPattern* cells) {
    if (cells)
        out.insert(out.end(), cells->pattern.begin(), cells->pattern.end());
}

}  // namespace

// The cell and the pattern are kept as plain pointers and read at each tick, so both have to stay
// valid until dispose; the pattern must not be null.
BombTrigger* BombTrigger::Make(EngineCell* cell, int32_t colorMask, const ExplosionPattern* pattern,
                               int32_t tag, int32_t hitFlags, int32_t hitSourceId) {
    BombTrigger* bomb = kestrel::FreeList<BombTrigger>::Shared().Take();
    bomb->cell = cell;
    bomb->colorMask = colorMask;
    bomb->pattern = pattern;
    bomb->tag = tag;
    bomb->hitFlags = hitFlags;
    bomb->hitSourceId = hitSourceId;
    bomb->patternIndex = 0;
    bomb->hitSource = HitSource::Make(hitSourceId, colorMask, tag, hitFlags, cell);
    bomb->wave = ExplosionWave::Make(bomb);
    bomb->alreadyHitList.clear();
    // Room for the largest step and for every cell the steps report, so that a pooled bomb
    // grows its lists at most once for the pattern.
    size_t largest = 1;
    // Waves of 1, 4 and 8 cells give a largest step of 8 and a total of 13. The largest starts at
    // 1 because onAdded puts the bomb's own cell into the wave even if the pattern has no cells.
    size_t total = 0;
    for (const ExplosionWavePattern& w : pattern->waves()) {
        const size_t cells = w.pattern ? w.pattern->pattern.size() : 0;
        largest = cells > largest ? cells : largest;
        total += cells;
    }
    bomb->wave->reserve(largest);
    bomb->alreadyHitList.reserve(total);
    return bomb;
}

int32_t BombTrigger::ComputeMaxHitTime(const Field&, const ExplosionPattern& pattern) {
    // Waves run back to back, so the sum is the tick of the last hit counted from the start: times
    // 4 and 6 hit after 4 and 10 ticks.
    int32_t total = 0;
    for (const ExplosionWavePattern& w : pattern.waves())
        total += w.time;
    return total;
}

void BombTrigger::onAdded(Field& f) {
    Trigger::onAdded(f);
    // Until the first goOff clears the wave, it holds just the bomb's own cell, so that cell is
    // covered before anything has gone off.
    wave->add(cell);
    f.applyExplosionLock(*cell, *pattern, 0);
    patternIndex = 0;
    planWave(f, f.engine().timestamp());
}

const CellsPattern* BombTrigger::waveCells(int32_t index) const {
    return pattern->waves()[static_cast<size_t>(index)].pattern.get();
}

void BombTrigger::planWave(Field& f, int32_t now) {
    // Also reached straight from onAdded when the pattern has no waves; the bomb then decays
    // without hitting anything.
    if (static_cast<size_t>(patternIndex) >= pattern->waves().size()) {
        f.listener().onExplosionDecays(this);
        destroy();
        return;
    }
    const int32_t time = pattern->waves()[static_cast<size_t>(patternIndex)].time;
    // A time of 5 puts the border tick at now + 2 and the cell tick at now + 5.
    queueTick(now + time / 2, ID_MIDDLE, Event::LAYER_HIT_GROUP);
    queueTick(now + time, ID_WAVE, Event::LAYER_HIT_GROUP);
}

void BombTrigger::processTick(int32_t timestamp, Field& f, int32_t id) {
    if (id == ID_MIDDLE) {
        hitBorders(f);
        return;
    }
    goOff(f);
    // Raised only after goOff, which still reads the wave that has just ended; planWave then needs
    // the index of the next one.
    ++patternIndex;
    planWave(f, timestamp);
}

void BombTrigger::hitBorders(Field& f) {
    // Only plates take border hits.
    if (!f.anyPlateAdded())
        return;
    std::vector<const CellOffset*>& offsets = scratchOffsets();
    offsets.clear();
    // The index still names the coming wave here. Adding the previous wave's cells brings in the
    // borders between the two waves, besides those inside each of them.
    appendOffsets(offsets, waveCells(patternIndex));
    appendOffsets(offsets, waveCells(patternIndex > 0 ? patternIndex - 1 : 0));
    for (size_t i = 0; i < offsets.size(); ++i) {
        const CellOffset* a = offsets[i];
        for (size_t j = i + 1; j < offsets.size(); ++j) {
            const CellOffset* b = offsets[j];
            const int32_t dr = b->row - a->row;
            const int32_t dc = b->column - a->column;
            // Keeps only cells that share an edge, so ByOffset is asked for unit steps alone: (0,
            // 0) and (0, 1) differ by 1 and pass, (0, 0) and (1, 1) differ by 2 and are skipped.
            if (std::abs(dr) + std::abs(dc) != 1)
                continue;
            EngineBorder* border = f.getActiveBorder(cell->row + a->row, cell->column + a->column,
                                                     *Side::ByOffset(dr, dc));
            if (border)
                f.doBorderHit(border, hitSource);
        }
    }
    // Leaves no pointers into this pattern behind in the shared list, while its capacity stays.
    offsets.clear();
}

bool BombTrigger::reported(int32_t row, int32_t column) const {
    for (const auto& position : alreadyHitList) {
        if (position.first == row && position.second == column)
            return true;
    }
    return false;
}

void BombTrigger::goOff(Field& f) {
    // Cleared before the check for cells, so a wave without a pattern acts as a pause in which
    // arrivals are no longer hit.
    wave->clear();
    const CellsPattern* cells = waveCells(patternIndex);
    if (!cells)
        return;
    IMatch3EngineListener& listener = f.listener();
    for (const CellOffset* offset : cells->pattern) {
        const int32_t row = cell->row + offset->row;
        const int32_t column = cell->column + offset->column;
        EngineCell* target = f.getActiveCell(row, column);
        wave->add(target);
        // A cell that occurs in several waves is reported to the listener the first time only, yet
        // it joins the wave each time. Positions are compared as board coordinates, not as
        // offsets.
        if (!reported(row, column)) {
            alreadyHitList.emplace_back(row, column);
            listener.onExplosionHitsCell(target, pattern);
        }
    }
    listener.onExplosionPropagateBegin(this, cells);
    // The hits wait until the whole wave is gathered and its new cells are reported, so the
    // listener knows the full extent before anything on the board reacts.
    wave->hit(f, *hitSource);
    listener.onExplosionPropagateEnd();
}

void BombTrigger::onChipEnteredExplosionWave(ExplosionWave&, Field& f, EngineCell& at, Chip& chip) {
    f.listener().onChipFallsIntoExplosionBegin(this, &at, &chip);
    f.doSingleHit(&chip, hitSource);
    f.listener().onChipFallsIntoExplosionEnd();
}

void BombTrigger::onCoverEnteredExplosionWave(ExplosionWave&, Field& f, EngineCell& at, Cover&) {
    f.doSingleCellHit(&at, hitSource);
}

void BombTrigger::dispose() {
    releaseTrigger();
    if (wave) {
        wave->dispose();
        wave = nullptr;
    }
    if (hitSource) {
        hitSource->dispose();
        hitSource = nullptr;
    }
    alreadyHitList.clear();
    cell = nullptr;
    pattern = nullptr;
    // Last step, since the object may be reused from here on; it returns to the Shared list that
    // Make draws from.
    kestrel::FreeList<BombTrigger>::Shared().Give(this);
}

}  // namespace match3
