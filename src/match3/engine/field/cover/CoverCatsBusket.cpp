/*
 * Keeps up to four cat colours in slots and removes them in two stages. applyHit chooses slots and
 * pick collects them in picked; the first pick of a batch queues a CatRemoveID tick, and
 * removePicked then empties all the collected slots at once. Until that tick a picked cat still
 * stands in catsColors, so code that chooses cats has to ask isPicked as well. nextCatRemoval
 * spaces the batches by CatsBusketRemoveTime.
 */
#include "match3/engine/field/cover/CoverCatsBusket.h"

#include <algorithm>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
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

const char* const CoverCatsBusket::ColorKeys[NumCats] = {"color1", "color2", "color3", "color4"};
const CoverEventID CoverCatsBusket::CatRemoveID{"cat_remove"};

CoverCatsBusket* CoverCatsBusket::Make(Field& field) {
    CoverCatsBusket* basket = Take();
    basket->catsColors.fill(nullptr);
    basket->picked.clear();
    basket->nextCatRemoval = 0;
    basket->initializeCover(field);
    return basket;
}

CoverCatsBusket* CoverCatsBusket::Read(Field& field, kestrel::IRead& archive) {
    CoverCatsBusket* basket = Make(field);
    try {
        basket->read(field.engine(), archive);
    } catch (...) {
        // The basket is already out of the pool when reading fails, so it is given back before the
        // error goes on.
        basket->dispose();
        throw;
    }
    return basket;
}

void CoverCatsBusket::read(Match3Engine& engine, kestrel::IRead& archive) {
    Cover::read(engine, archive);
    for (int32_t slot = 0; slot < NumCats; ++slot) {
        const int32_t index = archive.readInt(ColorKeys[slot], -1);
        // A missing key reads as -1 and leaves the slot empty, which matches save: it writes no
        // key for an empty slot.
        if (index == -1)
            continue;
        EngineColor* color = engine.colors().atIndex(index);
        if (!color || index == EngineColor::NoneIndex)
            throw EngineExternalError("invalid_cat_color",
                                      "cats basket " + std::string(ColorKeys[slot]) +
                                          " holds no colour index: " + std::to_string(index));
        insertColor(slot, color);
    }
}

void CoverCatsBusket::save(kestrel::IStore& store) const {
    for (int32_t slot = 0; slot < NumCats; ++slot) {
        // A cat that is picked but not yet removed still has its colour here, so it is saved as
        // present; the pick itself is not stored.
        if (const EngineColor* color = catsColors[static_cast<size_t>(slot)])
            store.storeInt(ColorKeys[slot], color->index);
    }
}

// The slot must be 0 to 3, as it is not checked here. A null colour empties the slot.
void CoverCatsBusket::insertColor(int32_t slot, EngineColor* color) {
    catsColors[static_cast<size_t>(slot)] = color;
}

void CoverCatsBusket::dispose() {
    Cover::dispose();
    catsColors.fill(nullptr);
    picked.clear();
    giveBack();
}

int32_t CoverCatsBusket::getLayer() const {
    return CoverLayer::CatsBusket;
}

bool CoverCatsBusket::willRespondToNearMatch(Field&, const EngineColor* color) const {
    // Without a colour the answer is yes. This also keeps a null from being looked up below, where
    // it would match an empty slot.
    if (!color)
        return true;
    return std::find(catsColors.begin(), catsColors.end(), color) != catsColors.end();
}

void CoverCatsBusket::onSyncToField(Field& field) {
    Cover::onSyncToField(field);
    picked.clear();
    nextCatRemoval = 0;
}

bool CoverCatsBusket::isPicked(int32_t slot) const {
    return std::find(picked.begin(), picked.end(), slot) != picked.end();
}

bool CoverCatsBusket::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    Field& field = hitQueue.field();
    if (isDestroyed())
        return false;
    const int32_t source = hitSource.sourceId;
    bool any = false;
    if (source == HitSource::ID_MATCH || source == HitSource::ID_SWAP_MATCH ||
        source == HitSource::ID_SUPERCHARGE_SPLASH) {
        // Slots are tried from the last to the first, and one shared mask bit is enough: a hit
        // mask of 0110 takes a cat of mask 0010. The break limits a match to one cat even if two
        // share its colour.
        for (int32_t slot = NumCats - 1; slot >= 0; --slot) {
            const EngineColor* color = catsColors[static_cast<size_t>(slot)];
            if (color && !isPicked(slot) && (color->colorMask & hitSource.colorMask) != 0) {
                pick(field, slot);
                any = true;
                break;
            }
        }
    } else if (hitSource.isDestroy()) {
        for (int32_t slot = NumCats - 1; slot >= 0; --slot) {
            if (catsColors[static_cast<size_t>(slot)] && !isPicked(slot)) {
                pick(field, slot);
                any = true;
            }
        }
    } else {
        // Protection is asked for in this branch alone; matches, splashes and destroying hits pick
        // without it.
        if (isProtectedAt(field.engine().timestamp(), hitSource))
            return false;
        for (int32_t slot = NumCats - 1; slot >= 0; --slot) {
            if (catsColors[static_cast<size_t>(slot)] && !isPicked(slot)) {
                pick(field, slot);
                any = true;
                break;
            }
        }
    }
    // With no cat left to pick the basket just shakes, yet the hit still counts as accepted.
    if (!any)
        field.listener().onCoverCatsBusketShake(this);
    return true;
}

void CoverCatsBusket::pick(Field& field, int32_t slot) {
    picked.push_back(slot);
    // Later picks join the batch whose tick is already queued.
    if (picked.size() != 1)
        return;
    const int32_t now = field.engine().timestamp();
    // With a remove time of 20, a first pick at 100 is removed at 100 and sets the next removal to
    // 120. A new batch begun at 105 then waits until 120, and a pick at 110 leaves with it.
    const int32_t at = std::max(now, nextCatRemoval);
    queueTick(field, at, CatRemoveID);
    nextCatRemoval = at + field.constants().CatsBusketRemoveTime;
}

void CoverCatsBusket::processTick(int32_t timestamp, Field& field, const CoverEventID& id) {
    if (&id == &CatRemoveID)
        removePicked(field);
    else
        Cover::processTick(timestamp, field, id);
}

void CoverCatsBusket::removePicked(Field& field) {
    IMatch3EngineListener& listener = field.listener();
    listener.onCoverCatsBusketCatsDestroyedBegin(this, picked);
    for (size_t i = 0; i < picked.size(); ++i) {
        listener.onCoverCatsBusketCatDestroyedVisit(this, static_cast<int32_t>(i));
        field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, this);
        // Emptied only after the listener and the goal event, so both still find the cat's colour
        // in its slot.
        catsColors[static_cast<size_t>(picked[i])] = nullptr;
    }
    listener.onCoverCatsBusketCatsDestroyedEnd(this, picked);
    const bool empty =
        std::all_of(catsColors.begin(), catsColors.end(), [](EngineColor* c) { return !c; });
    if (empty)
        destroy(field, field.constants().CatsBusketRemoveTime);
    // Cleared last, since the listener's end call takes the list; once it is empty, the next pick
    // queues a new tick.
    picked.clear();
}

}  // namespace match3
