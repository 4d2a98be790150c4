/*
 * Picks colour slots at random in proportion to their weights, each at most once per round. The
 * weights are filled first, from a level, a cell or single additions, and begin then lists the
 * candidates and sums their weights. Each take removes one candidate and its share of the sum, so
 * later draws run over what is left. The weights themselves survive a round, and another begin
 * starts afresh from them.
 */
#include "match3/engine/ColorGenerator.h"

#include <climits>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineRNG.h"
#include "match3/engine/Match3Engine.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/Color.h"
#include "match3/level/LevelColors.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

void ColorGenerator::reset() {
    weights_.fill(0);
    candidateCount_ = 0;
    remaining_ = 0;
}

void ColorGenerator::initFromLevelColors(const LevelColors& levelColors) {
    reset();
    for (const Color* color : Color::ALL)
        if (levelColors.has(*color))
            if (EngineColor* slot = colors_.translate(*color))
                weights_[static_cast<size_t>(slot->index)] = 1;
}

// Two numberings meet here: the cell's weights are indexed by the level colour, the generator's by
// the engine slot it translates to.
void ColorGenerator::initFromCell(const CellColorWeight& colorWeight) {
    reset();
    for (const Color* color : Color::ALL)
        if (EngineColor* slot = colors_.translate(*color))
            weights_[static_cast<size_t>(slot->index)] =
                colorWeight.weights[static_cast<size_t>(color->get_index())];
}

// Touches the weights only; the candidates and their sum stay as they were until the next begin.
void ColorGenerator::clear() {
    weights_.fill(0);
}

// An index outside the slots is ignored.
void ColorGenerator::addWeight(int32_t index, int32_t weight) {
    if (index >= 0 && index < EngineColor::Count)
        weights_[static_cast<size_t>(index)] += weight;
}

int32_t ColorGenerator::getWeight(const EngineColor& color) const {
    return weights_[static_cast<size_t>(color.index)];
}

void ColorGenerator::begin(int32_t mask) {
    candidateCount_ = 0;
    remaining_ = 0;
    for (int32_t i = 0; i < EngineColor::Count; ++i) {
        const int32_t w = weights_[static_cast<size_t>(i)];
        // Weights 2, 0, 3 with mask 7 give candidates 0 and 2 and a sum of 5; with mask 4, only
        // slot 2 and a sum of 3.
        if ((mask & (1 << i)) && w > 0) {
            candidates_[static_cast<size_t>(candidateCount_++)] = i;
            remaining_ += w;
        }
    }
}

EngineColor* ColorGenerator::take(int32_t position) {
    const int32_t slot = candidates_[static_cast<size_t>(position)];
    // The last candidate fills the gap: taking position 0 of 0, 2, 5 leaves 5, 2. The order is
    // then no longer ascending, which affects how later draws map to slots.
    candidates_[static_cast<size_t>(position)] =
        candidates_[static_cast<size_t>(--candidateCount_)];
    remaining_ -= weights_[static_cast<size_t>(slot)];
    return colors_.atIndex(slot);
}

EngineColor* ColorGenerator::takeNext(EngineRNG& rng) {
    // Returns before the draw, so an empty round does not advance the generator.
    if (remaining_ == 0 || candidateCount_ == 0)
        return nullptr;
    Match3Engine::Assert(remaining_ <= INT32_MAX, "colour weights overflow the draw");
    int32_t r = rng.nextInt(static_cast<int32_t>(remaining_));
    for (int32_t i = 0; i < candidateCount_; ++i) {
        const int32_t w = weights_[static_cast<size_t>(candidates_[static_cast<size_t>(i)])];
        // With weights 2 and 3, r runs from 0 to 4: 0 and 1 take the first candidate, while 4
        // becomes 2 and takes the second.
        if (r < w)
            return take(i);
        r -= w;
    }
    // Reached only when weights changed after begin: the last candidate takes the rest.
    return take(candidateCount_ - 1);
}

EngineColor* ColorGenerator::takeFirst() {
    if (remaining_ == 0 || candidateCount_ == 0)
        return nullptr;
    return take(0);
}

// Saves the weights but not a round in progress, so begin must run after read.
void ColorGenerator::store(kestrel::IStore& store) const {
    store.storeListBegin("weights");
    for (int32_t w : weights_) {
        store.storeListElementBegin();
        store.storeInt("w", w);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void ColorGenerator::read(kestrel::IRead& reader) {
    // Without the list the present weights stay; a shorter list leaves the remaining slots at 0.
    if (!reader.beginReadList("weights"))
        return;
    weights_.fill(0);
    size_t k = 0;
    while (reader.beginReadListElement()) {
        if (k < weights_.size())
            weights_[k] = reader.readInt("w", 0);
        ++k;
        reader.endReadListElement();
    }
    reader.endReadList();
}

}  // namespace match3
