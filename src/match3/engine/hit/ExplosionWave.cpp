/*
 * Keeps a wave's cell list and its trigger registrations in step, from being taken out of the pool
 * to being given back.
 */
#include "match3/engine/hit/ExplosionWave.h"

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/hit/HitQueue.h"
#include "utils/FreeList.h"

namespace match3 {

ExplosionWave* ExplosionWave::Make(IExplosionWaveSource* source) {
    ExplosionWave* wave = kestrel::FreeList<ExplosionWave>::Shared().Take();
    wave->source_ = source;
    wave->cells_.clear();
    return wave;
}

void ExplosionWave::add(EngineCell* cell) {
    if (!cell)
        return;
    cell->addTrigger(this);
    cells_.push_back(cell);
}

// Removes one registration per list entry, so a cell added twice is also released twice.
void ExplosionWave::clear() {
    for (size_t i = cells_.size(); i-- > 0;)
        cells_[i]->removeTrigger(this);
    cells_.clear();
}

void ExplosionWave::hit(Field& field, HitSource& source) {
    HitQueue* queue = HitQueue::Begin(field);
    for (EngineCell* cell : cells_)
        queue->addCell(cell, &source);
    // Applied only after every cell has been queued.
    queue->apply();
    queue->end();
}

void ExplosionWave::onChipArrived(Field& field, EngineCell& cell, Chip& chip) {
    // Without a source, arrivals are ignored.
    if (source_)
        source_->onChipEnteredExplosionWave(*this, field, cell, chip);
}

void ExplosionWave::onCoverArrived(Field& field, EngineCell& cell, Cover& cover) {
    if (source_)
        source_->onCoverEnteredExplosionWave(*this, field, cell, cover);
}

void ExplosionWave::dispose() {
    // Must precede the return to the pool: cells still holding this trigger would otherwise report
    // arrivals to a wave reused elsewhere.
    clear();
    source_ = nullptr;
    kestrel::FreeList<ExplosionWave>::Shared().Give(this);
}

}  // namespace match3
