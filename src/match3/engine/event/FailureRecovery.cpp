/*
 * Tracks pooled objects a failed command may leave behind, by a counter mark and
 * generation-checked holds. begin stores the mark, capture searches each pool for objects taken
 * since, and releaseGroups and then release give back those still live. Capturing changes no
 * ownership: an owner that releases its object in between makes the hold read as null, so nothing
 * is given back twice.
 */
#include "match3/engine/event/FailureRecovery.h"

#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/EngineChipWaterFish.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MagicChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/SnailChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/match/MatchGroup.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// The chips of one kind the engine makes in the middle of a batch (generated or made for a
// bonus) that were taken since the mark.
template <class Kind>
void noteChips(uint64_t mark, std::vector<BasePoolRef<Chip>>& out) {
    // Each hold stores the generation reader of the chip's own Kind, because a Chip pointer alone
    // does not tell which free list the chip lives in.
    kestrel::FreeList<Kind>::Shared().takenSince(mark, [&out](Kind* chip) {
        out.emplace_back(chip, &BasePoolRef<Chip>::GenerationOf<Kind>);
    });
}

}  // namespace

void FailureRecovery::begin() {
    // One count serves all the pools, so a single mark is enough for hits, queues, groups and
    // every kind of chip.
    mark_ = kestrel::FreeListSlots::takeCount();
}

void FailureRecovery::capture() {
    kestrel::FreeList<HitSource>::Immortal().takenSince(
        mark_, [this](HitSource* hit) { hits_.emplace_back(hit); });
    kestrel::FreeList<HitQueue>::Shared().takenSince(
        mark_, [this](HitQueue* queue) { queues_.emplace_back(queue); });
    kestrel::FreeList<MatchGroup>::Immortal().takenSince(
        mark_, [this](MatchGroup* group) { groups_.emplace_back(group); });
    // Every kind has a free list of its own and is searched separately; a new kind that is made in
    // mid-batch needs its line here to be recovered.
    noteChips<NormalChip>(mark_, chips_);
    noteChips<BombChip>(mark_, chips_);
    noteChips<LineChip>(mark_, chips_);
    noteChips<MineChip>(mark_, chips_);
    noteChips<OmniChip>(mark_, chips_);
    noteChips<TintChip>(mark_, chips_);
    noteChips<AltMineChip>(mark_, chips_);
    noteChips<AltLineChip>(mark_, chips_);
    noteChips<AltBombChip>(mark_, chips_);
    noteChips<AltOmniChip>(mark_, chips_);
    noteChips<MagicChip>(mark_, chips_);
    noteChips<DiamondChip>(mark_, chips_);
    noteChips<FrogChip>(mark_, chips_);
    noteChips<EngineChipWaterFish>(mark_, chips_);
    noteChips<SnailChip>(mark_, chips_);
    noteChips<WaferChip>(mark_, chips_);
    noteChips<FoodChip>(mark_, chips_);
    noteChips<CoinChip>(mark_, chips_);
    noteChips<CookieChip>(mark_, chips_);
    noteChips<GrassBallChip>(mark_, chips_);
    noteChips<EngineChipBird>(mark_, chips_);
    noteChips<EngineChipClam>(mark_, chips_);
    noteChips<EngineChipEgg>(mark_, chips_);
}

void FailureRecovery::releaseGroups() {
    for (const PoolRef<MatchGroup>& held : groups_) {
        // A group that its event released after the capture gives null here and is skipped.
        if (MatchGroup* group = held.get())
            group->dispose();
    }
    // Emptied so that the holds do not carry over to the next failure.
    groups_.clear();
}

void FailureRecovery::release() {
    // The board's chips went with its cells; one still live was made and never put on it.
    for (const BasePoolRef<Chip>& held : chips_) {
        // The hold is read just before each dispose, so a chip that went back to its pool while an
        // earlier one was being disposed is skipped.
        if (Chip* chip = held.get())
            chip->dispose();
    }
    chips_.clear();
    for (const PoolRef<HitQueue>& held : queues_) {
        // Queues are given back through end(), unlike the chips, groups and descriptors, which use
        // dispose().
        if (HitQueue* queue = held.get())
            queue->end();
    }
    queues_.clear();
    for (const PoolRef<HitSource>& held : hits_) {
        // Descriptors come last, and the check runs after the chips and queues are done, so one
        // released along with those is not disposed again.
        if (HitSource* hit = held.get())
            hit->dispose();
    }
    hits_.clear();
}

}  // namespace match3
