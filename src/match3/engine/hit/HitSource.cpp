/*
 * Takes hit descriptors from a shared free list and gives them back to it, and translates a hit's
 * source id into the reason its chip destructions report.
 */
#include "match3/engine/hit/HitSource.h"

#include "match3/engine/observer/ChipDestroyReason.h"
#include "utils/FreeList.h"

namespace match3 {

HitSource* HitSource::Make(int32_t sourceId, int32_t colorMask, int32_t tag, int32_t flags,
                           EngineCell* origin) {
    HitSource* hit = kestrel::FreeList<HitSource>::Immortal().Take();
    // All five fields are written because a descriptor taken from the list may still hold values
    // of its last use; dispose clears only the origin.
    hit->sourceId = sourceId;
    hit->colorMask = colorMask;
    hit->tag = tag;
    hit->flags = flags;
    hit->origin = origin;
    return hit;
}

void HitSource::dispose() {
    origin = nullptr;
    kestrel::FreeList<HitSource>::Immortal().Give(this);
}

const ChipDestroyReason* HitSource::getDestroyReason() const {
    switch (sourceId) {
        case ID_MATCH:
        case ID_SWAP_MATCH:
            return &ChipDestroyReason::Match;
        case ID_LINE_ARROW:
            return &ChipDestroyReason::Line;
        case ID_MISSILE:
            return &ChipDestroyReason::Mine;
        case ID_BOMB:
            return &ChipDestroyReason::Bomb;
        case ID_SUPERCHARGE_OMNI_HIT:
        case ID_NUKE:
            return &ChipDestroyReason::Omni;
        case ID_SUPERCHARGE_TINT_HIT:
            return &ChipDestroyReason::Tint;
        case ID_ALT_BOMB:
            return &ChipDestroyReason::AltBomb;
        case ID_ALT_LINE_ARROW:
            return &ChipDestroyReason::AltLine;
        // Ids without a case end here. The copy that a hit queue makes for a neighbour carries
        // ID_NEIGHBOR, so it yields Other even when the hit it was copied from was a bomb's.
        default:
            return &ChipDestroyReason::Other;
    }
}

}  // namespace match3
