#include "match3/engine/hit/HitQueue.h"

#include "match3/engine/hit/HitSource.h"
#include "utils/FreeList.h"

namespace match3 {

HitQueue* HitQueue::Begin(Field& field) {
    HitQueue* queue = kestrel::FreeList<HitQueue>::Shared().Take();
    queue->field_ = &field;
    queue->targets_.clear();
    queue->maxActivationTime_ = 0;
    return queue;
}

void HitQueue::addCell(EngineCell* cell, HitSource* hit) {
    if (cell)
        targets_.push_back({cell, nullptr, hit});
    else if (hit)
        hit->dispose();
}

void HitQueue::addBorder(EngineBorder* border, HitSource* hit) {
    if (border)
        targets_.push_back({nullptr, border, hit});
    else if (hit)
        hit->dispose();
}

bool HitQueue::apply() {
    return false;
}

void HitQueue::end() {
    for (Target& t : targets_) {
        if (t.hit)
            t.hit->dispose();
    }
    targets_.clear();
    field_ = nullptr;
    kestrel::FreeList<HitQueue>::Shared().Give(this);
}

}  // namespace match3
