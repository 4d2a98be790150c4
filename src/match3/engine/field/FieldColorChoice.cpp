// The colour choice of colour explosions: the board counts, the capture rounds and the chips
// a capture collects.

#include <array>
#include <cstdint>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"

namespace match3 {

namespace {

// What countCapturable answers for every colour, from one walk over the active cells, made at
// the first colour a choice asks for. A choice changes nothing on the board between its counts
// (its draws move only the generator), so every colour's count is the one a walk of its own
// would give. Each slot keeps the colour object it counted; should two objects share a slot,
// the counts are not used.
class CapturableCounts {
public:
    // Only the first call walks the cells; later calls ignore cells and collectable, so one object
    // must serve a single choice. A colour that was not met, or whose slot belongs to another
    // object, gives 0.
    template <class Collectable>
    int32_t countOf(const EngineColor& color, const std::vector<EngineCell*>& cells,
                    const Collectable& collectable) {
        if (!counted_)
            countAll(cells, collectable);
        const auto slot = static_cast<size_t>(color.index);
        return colors_[slot] == &color ? counts_[slot] : 0;
    }
    // Says something only after a countOf, because the walk is what finds a shared slot.
    bool usable() const { return !mixed_; }

private:
    template <class Collectable>
    void countAll(const std::vector<EngineCell*>& cells, const Collectable& collectable) {
        counted_ = true;
        for (const EngineCell* cell : cells) {
            // The collectable test must come first: it vouches that incomingChip and its colour
            // are not null, which the rest of the loop relies on.
            if (!collectable(*cell) || cell->incomingChip->isCaptured())
                continue;
            const EngineColor* color = cell->incomingChip->getColor();
            const auto slot = static_cast<size_t>(color->index);
            // The first colour object seen owns the slot. A different one with the same index
            // marks the whole result unusable, though the count still goes up.
            if (!colors_[slot])
                colors_[slot] = color;
            else if (colors_[slot] != color)
                mixed_ = true;
            ++counts_[slot];
        }
    }

    std::array<int32_t, EngineColor::Count> counts_{};
    std::array<const EngineColor*, EngineColor::Count> colors_{};
    bool counted_ = false;
    bool mixed_ = false;
};

}  // namespace

// Weighs colours by the chips now in the cells (currentChip), whereas the capture tests look at
// incomingChip.
void Field::fillColorCounts() {
    adhocColors().clear();
    for (EngineCell* cell : activeCells) {
        if (cell->currentChip) {
            if (const EngineColor* color = cell->currentChip->getColor())
                adhocColors().addWeight(color->index, 1);
        }
    }
}

// The order of the tests matters, as the chip is asked about capture only once it is known to
// exist and have a colour. Callers use getColor() without a null test after a true answer.
bool Field::isCollectable(const EngineCell& cell, const EngineColor* test_color) {
    Chip* chip = cell.incomingChip;
    return chip && chip->getColor() && cell.covers.canAccessThroughAll(*this) &&
           chip->willBeCapturedByColorExplosion(test_color);
}

// Walks the board for one colour, leaving out chips already captured; the choices fall back on it
// when CapturableCounts is not usable.
int32_t Field::countCapturable(const EngineColor* color, const EngineColor* test_color) {
    int32_t count = 0;
    for (EngineCell* cell : activeCells) {
        if (isCollectable(*cell, test_color) && cell->incomingChip->getColor() == color &&
            !cell->incomingChip->isCaptured()) {
            ++count;
        }
    }
    return count;
}

// Returns one colour with the highest capturable count. Only a strictly larger count replaces the
// best, so among equals the one drawn first from the generator wins. As bestCount starts at -1, a
// colour counting 0 can still be returned, and null comes back only if no round yields a colour.
EngineColor* Field::getMostCommonColorForCapture(int32_t preferredColors, int32_t forbiddenColors,
                                                 const EngineColor* test_color) {
    fillColorCounts();
    const int32_t locked = getLockedSelectionMask();
    preferredColors &= ~(locked | omniUsedColorMask);
    // Each round is wider: preferred colours, then all that are neither forbidden nor locked, then
    // locked ones too. With preferred 0b0111, locked 0b0001, omni-used 0b0010 and forbidden
    // 0b1000, the first round holds just 0b0100. Forbidden colours stay out of all three.
    const int32_t rounds[3] = {preferredColors & ~forbiddenColors, ~(forbiddenColors | locked),
                               ~forbiddenColors};
    CapturableCounts counts;
    const auto collectable = [this, test_color](const EngineCell& cell) {
        return isCollectable(cell, test_color);
    };
    EngineColor* best = nullptr;
    int32_t bestCount = -1;
    for (int32_t round = 0; round < 3; ++round) {
        adhocColors().begin(rounds[round] & EngineColor::AllMask);
        while (EngineColor* color = adhocColors().takeNext(engine_.rng())) {
            // countOf has to run before usable(), since its first call makes the walk that decides
            // it.
            const int32_t kept = counts.countOf(*color, activeCells, collectable);
            const int32_t count = counts.usable() ? kept : countCapturable(color, test_color);
            if (count > bestCount) {
                best = color;
                bestCount = count;
            }
        }
        // A round ends the search only if something can be captured; with a best of 0 the next,
        // wider round is tried.
        if (round < 2 && bestCount > 0)
            return best;
    }
    return best;
}

// Uses the same rounds as getMostCommonColorForCapture but returns the mask of all colours tied
// for the best count, and takes them without the generator. Counts of 3, 5 and 5 within a round
// give the mask of the last two.
int32_t Field::findMostCommonColors(int32_t preferredColors, int32_t forbiddenColors,
                                    const EngineColor* test_color) {
    fillColorCounts();
    const int32_t locked = getLockedSelectionMask();
    preferredColors &= ~(locked | omniUsedColorMask);
    const int32_t rounds[3] = {preferredColors & ~forbiddenColors, ~(forbiddenColors | locked),
                               ~forbiddenColors};
    CapturableCounts counts;
    const auto collectable = [this, test_color](const EngineCell& cell) {
        return isCollectable(cell, test_color);
    };
    int32_t mask = 0;
    int32_t bestCount = -1;
    for (int32_t round = 0; round < 3; ++round) {
        adhocColors().begin(rounds[round] & EngineColor::AllMask);
        while (EngineColor* color = adhocColors().takeFirst()) {
            const int32_t kept = counts.countOf(*color, activeCells, collectable);
            const int32_t count = counts.usable() ? kept : countCapturable(color, test_color);
            if (count > bestCount) {
                // A larger count discards the colours gathered so far, including those that
                // counted 0 in earlier rounds; if nothing can be captured, the zero-count colours
                // of all rounds add up.
                mask = color->colorMask;
                bestCount = count;
            } else if (count == bestCount) {
                mask |= color->colorMask;
            }
        }
        if (round < 2 && bestCount > 0)
            return mask;
    }
    return mask;
}

// Appends to collectedChips without clearing it, so calls for several colours accumulate. Unlike
// the counts, it also takes chips already captured. A null colour adds nothing.
void Field::collectChipsWithColor(const EngineColor* color, const EngineColor* test_color) {
    if (!color)
        return;
    for (EngineCell* cell : activeCells) {
        if (isCollectable(*cell, test_color) && cell->incomingChip->getColor() == color)
            collectedChips.push_back(cell->incomingChip);
    }
}

// Starts the shared collectedChips afresh and returns a reference to it, so later collecting
// changes what the caller holds. A chip is skipped when its colour bit is forbidden: 0b0100
// against 0b0101 leaves 0b0100, not 0.
std::vector<Chip*>& Field::collectAllColoredChips(int32_t forbiddenColors,
                                                  const EngineColor* test_color) {
    collectedChips.clear();
    for (EngineCell* cell : activeCells) {
        if (isCollectable(*cell, test_color) &&
            (cell->incomingChip->getColor()->colorMask & forbiddenColors) == 0) {
            collectedChips.push_back(cell->incomingChip);
        }
    }
    return collectedChips;
}

}  // namespace match3
