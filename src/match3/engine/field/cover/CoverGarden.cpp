/*
 * Takes the flower off garden patches hit by hit and collects a connected group once no patch of
 * it holds it back. applyHit clears the flower and announces it; the collecting itself happens in
 * tryCollect, reached from validate and from the tick that ends a protection. Both applyHit and
 * tryCollect find the group through walkGroup, which leaves its result in a static list and a
 * walked flag on the patches met. That state is shared by all gardens, so one walk must be used
 * and cleared before the next begins.
 */
#include "match3/engine/field/cover/CoverGarden.h"

#include <map>
#include <utility>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

std::vector<CoverGarden*> CoverGarden::walk_;

namespace {

// One address per group number for the whole process: patches of one group share it, so the
// missile search can compare groups without knowing the kind.
const void* keyOf(int32_t group) {
    static std::map<int32_t, char> keys;
    // try_emplace leaves an existing entry alone, and map nodes do not move on later inserts, so
    // the address stays valid and belongs to one group.
    return &keys.try_emplace(group, '\0').first->second;
}

CoverGarden* patchIn(const EngineCell* cell, int32_t group) {
    if (!cell)
        return nullptr;
    auto* patch = dynamic_cast<CoverGarden*>(cell->covers.find(CoverLayer::Garden));
    return patch && patch->group == group ? patch : nullptr;
}

}  // namespace

// Patches come from a pool, so the fields a previous use may have changed are set again here.
CoverGarden* CoverGarden::Make(Field& field, int32_t group, bool flower) {
    CoverGarden* patch = Take();
    patch->initializeCover(field);
    patch->group = group;
    patch->flower = flower;
    patch->walked = false;
    patch->groupKey = keyOf(group);
    return patch;
}

CoverGarden* CoverGarden::Read(Field& field, kestrel::IRead& archive) {
    const int32_t group = archive.readInt("group", 0);
    const bool flower = archive.readBoolean("flower", true);
    return Make(field, group, flower);
}

void CoverGarden::dispose() {
    Cover::dispose();
    walked = false;
    giveBack();
}

int32_t CoverGarden::getLayer() const {
    return CoverLayer::Garden;
}

void CoverGarden::save(kestrel::IStore& store) const {
    store.storeInt("group", group);
    store.storeBoolean("flower", flower);
}

// A picked patch turns hits away; it then waits for its group to be collected.
bool CoverGarden::willAcceptHit(Field& field, const HitSource& hitSource) const {
    return flower && Cover::willAcceptHit(field, hitSource);
}

bool CoverGarden::applyHit(HitQueue& hitQueue, EngineCell&, HitSource&) {
    Field& field = hitQueue.field();
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, this);
    field.listener().onCoverGardenFlowerCollected(this);
    // Cleared before the walk, so the shake below reaches only the other patches that still carry
    // a flower.
    flower = false;
    walkGroup(field, false);
    for (CoverGarden* patch : walk_) {
        if (patch->flower)
            field.listener().onCoverGardenShake(patch);
    }
    clearWalk();
    // The settle pass after the hit calls validate, which collects the group when it is ready.
    return true;
}

void CoverGarden::processTick(int32_t timestamp, Field& field, const CoverEventID& id) {
    Cover::processTick(timestamp, field, id);
    // Protection is one of the reasons a checked walk fails, so the group is tried again when it
    // ends.
    if (&id == &ProtectionEndID)
        tryCollect(field);
}

void CoverGarden::validate(Field& field) {
    tryCollect(field);
}

bool CoverGarden::walkGroup(Field& field, bool checks) {
    // Depth first with an explicit stack of (patch, next side to look at), visiting exactly
    // as a recursion from patch to neighbour would, so a large garden cannot exhaust the call
    // stack.
    auto enter = [&](CoverGarden& patch) {
        // A patch without a cell does not count as covered. A patch that fails stays unmarked, but
        // those entered before it remain in walk_ until clearWalk.
        if (checks) {
            const bool covered = patch.cell && patch.cell->covers.top != &patch;
            if (covered || patch.hasProtectionAt(field.engine().timestamp()) || patch.flower)
                return false;
        }
        patch.walked = true;
        walk_.push_back(&patch);
        return true;
    };
    if (walked)
        return true;
    if (!enter(*this))
        return false;
    static std::vector<std::pair<CoverGarden*, size_t>> stack;
    stack.clear();
    stack.emplace_back(this, 0);
    while (!stack.empty()) {
        auto& [patch, side] = stack.back();
        if (side == Side::PrimaryCW.size() || !patch->cell) {
            stack.pop_back();
            continue;
        }
        // The side index advances before the neighbour is pushed, because emplace_back may
        // reallocate the stack and invalidate the references patch and side.
        const Side& s = *Side::PrimaryCW[side++];
        CoverGarden* next = patchIn(field.getActiveCell(patch->cell->row + s.offsetRow,
                                                        patch->cell->column + s.offsetColumn),
                                    group);
        // Patches are marked on entry, so each is pushed at most once and a ring of patches still
        // ends.
        if (!next || next->walked)
            continue;
        if (!enter(*next)) {
            stack.clear();
            return false;
        }
        stack.emplace_back(next, 0);
    }
    return true;
}

void CoverGarden::clearWalk() {
    for (CoverGarden* patch : walk_)
        patch->walked = false;
    walk_.clear();
}

void CoverGarden::tryCollect(Field& field) {
    if (flower || isDestroyed())
        return;
    if (walkGroup(field, true)) {
        const EngineConstants& k = field.constants();
        // The group size less two picks the sample: five patches ask for 3, two for 0 and a single
        // patch for -1. The delay is worked out once, so the whole group gets the same one.
        const int32_t delay = k.GardenDestroySeq.getSample(static_cast<int32_t>(walk_.size()) - 2) +
                              k.GardenDestroyTime;
        field.listener().onGardenCollected(walk_);
        for (CoverGarden* patch : walk_)
            patch->destroy(field, delay);
    }
    // Also needed after a failed walk, since marks left behind would make the next walk skip those
    // patches.
    clearWalk();
}

}  // namespace match3
