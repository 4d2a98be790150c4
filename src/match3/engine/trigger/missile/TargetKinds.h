#pragma once
// What the target search asks about the kind of a piece beyond the plain virtuals: whether a
// chip is a bonus (by its combo kind) and whether a cover is an aquarium without end. Each
// question is answered by the piece itself, so a new kind answers for itself.

#include <cstdint>

#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/cover/Cover.h"

namespace match3 {

class TargetKinds {
public:
    TargetKinds() = delete;

    // The bonus chips of both sets report their bonus kind and a plain chip the regular
    // kind; an alternate bonus without a kind of its own says so itself.
    // Through a final kind the questions need no virtual dispatch, so it takes the chip's type.
    template <class ChipType>
    static bool isBonusChip(const ChipType& chip) {
        if (const ChipKind* kind = chip.getKind())
            return kind != &ChipKind::Regular;
        return chip.isAlternateBonus();
    }
    static bool isInfiniteAquarium(const Cover& cover) { return cover.isInfiniteAquarium(); }
};

}  // namespace match3
