/*
 * Feeds a dog from the sausage chains around it in steps driven by timed ticks. Hits on the dog
 * are copied and held until a DistributeHitID tick passes each one to a neighbouring link.
 * scheduleEat counts a bite for a side and starts the feeding, which then alternates between
 * FeedBeginID and FeedEndID while bites remain. Once no link lies next to the dog, tryLeave ends
 * it. The pending bites, feedScheduled_ and first_ carry the state from tick to tick.
 */
#include "match3/engine/field/cover/CoverDog.h"

#include <algorithm>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverSausage.h"
#include "match3/engine/field/tagging/Tagged.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

const CoverEventID CoverDog::DistributeHitID{"distribute_hit"};
const CoverEventID CoverDog::FeedBeginID{"feed_begin"};
const CoverEventID CoverDog::FeedEndID{"feed_end"};
const CoverEventID CoverDog::FeedScoreID{"feed_score"};

// One list serves all dogs. Its users clear it before filling it, so code that still reads the
// list must not call another method that fills it, such as countChain or liveLength.
std::vector<CoverSausage*>& CoverDog::SharedChain() {
    static std::vector<CoverSausage*> chain;
    return chain;
}

CoverDog* CoverDog::Make(Field& field) {
    CoverDog* dog = Take();
    dog->initializeCover(field);
    return dog;
}

void CoverDog::dispose() {
    // The held hits are copies this dog owns, so they are disposed of before the object returns to
    // the pool.
    clearPendingHits();
    Cover::dispose();
    giveBack();
}

int32_t CoverDog::getLayer() const {
    return CoverLayer::SausageDog;
}

void CoverDog::onSyncToField(Field& field) {
    Cover::onSyncToField(field);
    pending_.fill(0);
    clearPendingHits();
    feedScheduled_ = false;
    first_ = true;
}

void CoverDog::clearPendingHits() {
    for (HitSource* hit : pendingHits_)
        hit->dispose();
    pendingHits_.clear();
}

int32_t CoverDog::pendingBites(const Side& side) const {
    return pending_[static_cast<size_t>(side.index)];
}

void CoverDog::getChain(Field& field, std::vector<CoverSausage*>& out, const Side& side) const {
    if (!cell)
        return;
    // Walks against the side's offset until the first cell without a link for this side. With an
    // offset of one column to the right and the dog in column 5, it looks at columns 4, 3, 2 and
    // so on; links beyond a gap do not count.
    for (int32_t k = 1;; ++k) {
        CoverSausage* link =
            CoverSausage::FindSausageAt(field, cell->row - k * side.offsetRow,
                                        cell->column - k * side.offsetColumn, side, false);
        if (!link)
            return;
        out.push_back(link);
    }
}

int32_t CoverDog::countChain(Field& field, const Side& side) const {
    std::vector<CoverSausage*>& chain = SharedChain();
    chain.clear();
    getChain(field, chain, side);
    const auto count = static_cast<int32_t>(chain.size());
    chain.clear();
    return count;
}

int32_t CoverDog::liveLength(Field& field, const Side& side) const {
    std::vector<CoverSausage*>& chain = SharedChain();
    chain.clear();
    getChain(field, chain, side);
    // Links already being removed are still found by the walk but are left out of this count.
    const auto live = static_cast<int32_t>(std::count_if(
        chain.begin(), chain.end(), [](const CoverSausage* l) { return !l->removing; }));
    chain.clear();
    return live;
}

int32_t CoverDog::getLevels(Field& field) const {
    int32_t levels = 0;
    for (const Side* side : Side::PrimaryCW)
        levels += std::max(0, countChain(field, *side) - pendingBites(*side));
    return levels;
}

bool CoverDog::isOvertargetedBy(Field& field, const TargetCount& countTargeted) const {
    std::vector<CoverSausage*>& chain = SharedChain();
    int64_t total = 0;
    for (const Side* side : Side::PrimaryCW) {
        chain.clear();
        getChain(field, chain, *side);
        int64_t targeted = 0;
        int64_t live = 0;
        for (const CoverSausage* link : chain) {
            // The callback runs while the shared list is being read, so it must not walk a chain
            // itself.
            targeted += countTargeted(link->cell);
            // The 1000 swamps any shorter chain: four live links, one targeted and one bite
            // pending leave 2, but with one link covered like this the side adds 0.
            if (link->cell->hasIndestructibleCoverOnTop(link))
                targeted += 1000;
            if (!link->removing)
                ++live;
        }
        total += std::max<int64_t>(0, live - targeted - pendingBites(*side));
    }
    chain.clear();
    return total == 0;
}

bool CoverDog::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    Field& field = hitQueue.field();
    if (isProtectedAt(field.engine().timestamp(), hitSource) || isDestroyed())
        return false;
    // Only the first waiting hit queues a tick; later ones join the same distribution. processTick
    // empties the list before passing the hits on, so the next hit queues a tick again.
    if (pendingHits_.empty())
        queueTick(field, field.engine().timestamp(), DistributeHitID);
    pendingHits_.push_back(hitSource.copy());
    // The dog loses nothing; the hit waits for its chain and goes no further into the cell.
    return false;
}

void CoverDog::processTick(int32_t timestamp, Field& field, const CoverEventID& id) {
    // Ids are compared by address, so ticks have to be queued with these static objects and not
    // with equal copies.
    if (&id == &DistributeHitID) {
        // Hits that reach the dog while these are passed on wait for a distribution of their
        // own.
        std::vector<HitSource*> hits;
        hits.swap(pendingHits_);
        for (HitSource* hit : hits) {
            distributeHit(field, *hit);
            hit->dispose();
        }
    } else if (&id == &FeedBeginID) {
        feedBegin(field);
    } else if (&id == &FeedEndID) {
        feedEnd(field);
    } else if (&id == &FeedScoreID) {
        field.goalWatcher().raiseCoverEvent(GoalEventType::DogEatsSausage, this);
    } else {
        Cover::processTick(timestamp, field, id);
    }
}

void CoverDog::distributeHit(Field& field, HitSource& hit) {
    // Checked again because the dog may have become protected, destroyed or tagged since applyHit
    // took the hit.
    if (!cell || isProtectedAt(field.engine().timestamp(), hit) || isDestroyed() ||
        Tagged::ContainsTag(tagged, hit.tag))
        return;
    hit.flags |= HitSource::FLAG_DISTRIBUTED;
    const Side* choice = nullptr;
    int32_t best = 0;
    int32_t ties = 0;
    for (const Side* side : Side::PrimaryCW) {
        const int32_t live = liveLength(field, *side);
        if (live == 0)
            continue;
        const int32_t pending = pendingBites(*side);
        // Sides with links to spare come first, then those with fewer bites: three live links and
        // one bite score 999, two live links and two bites score 98.
        const int32_t score = live > pending ? 1000 - pending : 100 - pending;
        if (!choice || score > best) {
            choice = side;
            best = score;
            ties = 1;
        } else if (score == best) {
            ++ties;
            // The nth tied side takes over when a draw from n gives 0, so with even draws three
            // tied sides have a one in three chance each. No draw is made without a tie, and an
            // added one would shift the engine's later random numbers.
            if (field.engine().rng().nextInt(ties) == 0)
                choice = side;
        }
    }
    if (!choice)
        return;
    CoverSausage* link = CoverSausage::FindSausageAt(
        field, cell->row - choice->offsetRow, cell->column - choice->offsetColumn, *choice, false);
    if (!link)
        return;
    HitQueue* queue = HitQueue::Begin(field);
    queue->doCoverHit(*cell, *link, hit);
    queue->apply();
    queue->end();
}

void CoverDog::scheduleEat(Field& field, const Side& side, const HitSource&) {
    // The bite is counted even when a feeding is already scheduled; feedEnd finds it and starts
    // another round.
    ++pending_[static_cast<size_t>(side.index)];
    if (feedScheduled_)
        return;
    queueTick(field, field.engine().timestamp() + field.adjustHitchainTime(1), FeedBeginID);
    feedScheduled_ = true;
}

void CoverDog::feedBegin(Field& field) {
    const EngineConstants& k = field.constants();
    const int32_t feedTime = first_ ? k.DogFeedTimeFirst : k.DogFeedTime;
    bool ate = false;
    for (const Side* side : Side::PrimaryCW) {
        int32_t& pending = pending_[static_cast<size_t>(side->index)];
        if (pending <= 0)
            continue;
        // One link per side is eaten in a feeding, so three bites on a side take three rounds.
        if (startEating(field, *side, feedTime)) {
            --pending;
            ate = true;
        } else {
            // Bites on a side whose chain is gone are dropped; otherwise feedEnd would schedule
            // another round for them.
            pending = 0;
        }
    }
    if (ate) {
        queueTick(field, field.engine().timestamp() + feedTime, FeedEndID);
        // Changed only after the loop, because startEating hands first_ to the listener for each
        // side that eats in this feeding.
        first_ = false;
        return;
    }
    feedScheduled_ = false;
    first_ = true;
    tryLeave(field);
}

bool CoverDog::startEating(Field& field, const Side& side, int32_t feedTime) {
    std::vector<CoverSausage*>& chain = SharedChain();
    chain.clear();
    getChain(field, chain, side);
    if (chain.empty())
        return false;
    // The listener is given the shared list before any link moves, and the loop below still needs
    // it, so the listener must leave it unchanged.
    field.listener().onCoverDogEatsSausageChain(this, chain, first_, feedTime);
    const int32_t now = field.engine().timestamp();
    queueTick(field, now + feedTime - field.constants().DogScoreToFeedEndTime, FeedScoreID);
    // In a chain of three, link 0 is paired with 1 and link 1 with 2, and then link 2, the
    // outermost, is destroyed: the chain shortens at its far end.
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        chain[i]->startMove(field, *chain[i + 1], feedTime);
    chain.back()->startDestroy(field, feedTime);
    chain.clear();
    return true;
}

void CoverDog::feedEnd(Field& field) {
    // Cleared first, then set again only if some side still has bites. Until this point the flag
    // kept scheduleEat from queueing a second feeding.
    feedScheduled_ = false;
    for (const Side* side : Side::PrimaryCW) {
        if (pendingBites(*side) > 0) {
            queueTick(field, field.engine().timestamp() + field.adjustHitchainTime(1), FeedBeginID);
            feedScheduled_ = true;
            return;
        }
    }
    first_ = true;
    tryLeave(field);
}

void CoverDog::tryLeave(Field& field) {
    if (!cell || isDestroyed())
        return;
    // Only the neighbouring cell of each side is tested, so links beyond a gap do not keep the dog
    // here.
    for (const Side* side : Side::PrimaryCW) {
        if (CoverSausage::FindSausageAt(field, cell->row - side->offsetRow,
                                        cell->column - side->offsetColumn, *side, false))
            return;
    }
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverDestroyed, this);
    destroy(field, field.constants().DogGoodByeTime);
}

}  // namespace match3
