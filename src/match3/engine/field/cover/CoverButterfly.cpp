/*
 * Carries a butterfly from creation to leaving. applyHit wears down the extra layers and hands the
 * last one to tryWakeUp, which hits the covers above and ends in wakeUp; that destroys the cover,
 * spreads the predicted ticks and queues a DestroyNeighbourID tick on each butterfly of its type
 * beside it. processTick receives that tick and enters tryWakeUp again, so the chain advances
 * through queued ticks, not through nested calls. scheduledWakeup_ is a forecast: the wake-ups
 * themselves come from the ticks.
 */
#include "match3/engine/field/cover/CoverButterfly.h"

#include <array>
#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

const CoverEventID CoverButterfly::DestroyNeighbourID{"ButterflyDestroyNeighbour"};

namespace {

// Up, down, left, right.
constexpr std::array<std::array<int32_t, 2>, 4> Neighbours{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

// The butterfly of the type in the active cell beside `cell` along neighbour `k`, or none.
CoverButterfly* neighbourOf(Field& field, const EngineCell& cell, size_t k, int32_t type) {
    EngineCell* next =
        field.getActiveCell(cell.row + Neighbours[k][0], cell.column + Neighbours[k][1]);
    if (!next)
        return nullptr;
    // An empty layer gives a null that the cast passes on, so the caller gets none for it as for
    // the other type.
    auto* butterfly = dynamic_cast<CoverButterfly*>(next->covers.find(CoverLayer::Butterfly));
    return butterfly && butterfly->butterflyType == type ? butterfly : nullptr;
}

}  // namespace

CoverButterfly* CoverButterfly::Make(Field& field, int32_t type, int32_t level) {
    // Checked before Take, so a refused type leaves no pooled object taken out.
    if (type != TYPE_REDBUTTERFLY && type != TYPE_VIOLETBUTTERFLY)
        throw EngineExternalError("invalid_butterfly_type",
                                  "butterfly type " + std::to_string(type) + " is not 0 or 1");
    CoverButterfly* butterfly = Take();
    butterfly->initializeCover(field);
    butterfly->butterflyType = type;
    butterfly->level = level < 0 ? 0 : level;
    // -1 means no prediction. Pooled objects are reused, so a value from an earlier use has to be
    // cleared here.
    butterfly->scheduledWakeup_ = -1;
    return butterfly;
}

CoverButterfly* CoverButterfly::Read(Field& field, kestrel::IRead& archive) {
    const int32_t type = archive.readInt("type", 0);
    const int32_t level = archive.readInt("level", 0);
    return Make(field, type, level);
}

void CoverButterfly::dispose() {
    Cover::dispose();
    giveBack();
}

int32_t CoverButterfly::getLayer() const {
    return CoverLayer::Butterfly;
}

std::string CoverButterfly::getDescription() const {
    return butterflyType == TYPE_REDBUTTERFLY ? "redbutterfly" : "violetbutterfly";
}

void CoverButterfly::save(kestrel::IStore& store) const {
    store.storeInt("type", butterflyType);
    store.storeInt("level", level);
}

bool CoverButterfly::isOvertargeted(Field& field, int32_t) const {
    // Strictly later than now: a prediction of 110 gives true up to tick 109 and false from 110
    // on, even if a surviving cover kept the butterfly asleep.
    return scheduledWakeup_ > field.engine().timestamp();
}

void CoverButterfly::onSyncToField(Field& field) {
    Cover::onSyncToField(field);
    scheduledWakeup_ = -1;
}

bool CoverButterfly::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    Field& field = hitQueue.field();
    if (isProtectedAt(field.engine().timestamp(), hitSource) || isDestroyed())
        return false;
    // A destroying hit skips the remaining layers: from level 2 a plain hit leaves level 1, a
    // destroying one goes straight to the wake-up.
    if (level > 0 && !hitSource.isDestroy()) {
        field.listener().onButterflyLevelDestroyed(this);
        --level;
    } else {
        tryWakeUp(field, false);
    }
    return true;
}

void CoverButterfly::processTick(int32_t timestamp, Field& field, const CoverEventID& id) {
    if (&id == &DestroyNeighbourID) {
        // Several neighbours can queue this tick for one butterfly, and a woken one queues it back
        // on the one that woke it; the check drops these extras.
        if (!isDestroyed())
            tryWakeUp(field, true);
        return;
    }
    Cover::processTick(timestamp, field, id);
}

void CoverButterfly::tryWakeUp(Field& field, bool checkCovers) {
    if (cell) {
        for (Cover* above = cell->covers.top; above && above != this;) {
            // Read before the hit, which may take the cover out of the cell's list.
            Cover* below = above->next;
            HitSource* hit = HitSource::Make(HitSource::ID_BUTTERFLY_WAKEUP, 0, 0,
                                             HitSource::FLAG_DESTROY, cell);
            HitQueue* queue = HitQueue::Begin(field);
            queue->doCoverHit(*cell, *above, *hit);
            queue->end();
            hit->dispose();
            // In a chain wake-up the first cover to outlast its hit ends the walk: the butterfly
            // sleeps on and the covers below that one are not hit. A direct hit passes false and
            // wakes it whatever survives.
            if (checkCovers && !above->isDestroyed())
                return;
            above = below;
        }
    }
    wakeUp(field);
}

void CoverButterfly::wakeUp(Field& field) {
    level = 0;
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverDestroyed, this);
    const EngineConstants& k = field.constants();
    destroy(field, k.CoverButterflyDestroyTime);
    const int32_t now = field.engine().timestamp();
    spreadWakeupPrediction(field, now);
    if (!cell)
        return;
    for (size_t n = 0; n < Neighbours.size(); ++n) {
        if (CoverButterfly* next = neighbourOf(field, *cell, n, butterflyType))
            next->queueTick(field, now + k.CoverButterflyActivateTime, DestroyNeighbourID);
    }
}

void CoverButterfly::spreadWakeupPrediction(Field& field, int32_t timestamp) {
    // The prediction of a butterfly is the earliest tick any chain reaches it: its own, or
    // the tick plus one activate time per step from the woken butterfly inside the group. A
    // recursion that spreads again at every shorter path finds the same values but may take
    // exponential time on a large group, and as deep a call stack as the group is long;
    // breadth first, each butterfly is reached first on a shortest path and entered once.
    auto improve = [](CoverButterfly& b, int32_t tick) {
        // An equal tick counts as no improvement, which keeps a butterfly from being entered twice
        // and ends the search.
        if (b.scheduledWakeup_ >= 0 && b.scheduledWakeup_ <= tick)
            return false;
        b.scheduledWakeup_ = tick;
        return true;
    };
    // Waking at 100 with a step of 5 predicts 105 for the neighbour and 110 for the next. When the
    // neighbour wakes at 105 it already holds 105, so the group is not walked again.
    if (!improve(*this, timestamp))
        return;
    const int32_t step = field.constants().CoverButterflyActivateTime;
    static std::vector<CoverButterfly*> queue;
    queue.clear();
    queue.push_back(this);
    for (size_t i = 0; i < queue.size(); ++i) {
        // Refers to the butterfly, not to the vector's slot, so it stays valid when push_back
        // below moves the storage.
        CoverButterfly& from = *queue[i];
        if (!from.cell)
            continue;
        const int32_t tick = from.scheduledWakeup_ + step;
        for (size_t n = 0; n < Neighbours.size(); ++n) {
            CoverButterfly* next = neighbourOf(field, *from.cell, n, from.butterflyType);
            if (next && improve(*next, tick))
                queue.push_back(next);
        }
    }
    queue.clear();
}

}  // namespace match3
