#pragma once
// What the target search asks about the kind of a piece that the piece cannot answer by a
// virtual of its own: whether a chip is a bonus (by its combo kind) and whether a cover is
// an aquarium without end. Every other kind question is a virtual of the piece's base class,
// so a new kind answers for itself.

#include <cstdint>

#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/alt/AltBonusChip.h"
#include "match3/engine/field/cover/CoverBound.h"

namespace match3 {

class TargetKinds {
public:
    TargetKinds() = delete;

    // The mine, line, omni, tint and bomb chips and the alternate mine report their bonus
    // kind and a plain chip the regular kind, so the kind answers for them without a cast
    // (this runs for every cell of every scan); an alternate bonus without a kind of its own
    // is found by its base.
    static bool isBonusChip(const Chip& chip) {
        if (const ChipKind* kind = chip.getKind())
            return kind != &ChipKind::Regular;
        return dynamic_cast<const AltBonusChip*>(&chip) != nullptr;
    }
    static bool isInfiniteAquarium(const Cover& cover) {
        const auto* bound = dynamic_cast<const CoverBound*>(&cover);
        return bound && bound->type == CoverBound::TYPE_AQUARIUM && bound->infiniteFish;
    }
};

}  // namespace match3
