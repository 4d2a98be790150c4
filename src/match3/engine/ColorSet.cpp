/*
 * Creates the fixed slots, decides which level colour each one shows, and saves and restores that
 * choice together with the level's generator. The slot objects are made once and never replaced,
 * so pointers handed out stay valid for the set's lifetime while the visual colours inside them
 * change. Both shuffleVisual and read end in updateMagicColor, because the magic slot is derived
 * from the visual colours and is not stored.
 */
#include "match3/engine/ColorSet.h"

#include <utility>

#include "match3/engine/EngineRNG.h"
#include "match3/engine/error/EngineError.h"
#include "match3/level/Color.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

ColorSet::ColorSet() : generation(*this), adhoc_(*this) {
    // Plain new is needed: the EngineColor constructor is private and open to this class as a
    // friend, which std::make_unique could not use. Both generators were handed this set before
    // the slots existed.
    for (int32_t i = 0; i < EngineColor::Count; ++i)
        colors_[static_cast<size_t>(i)].reset(new EngineColor(i));
}

void ColorSet::shuffleVisual(bool lockVisual, int32_t seed, EngineRNG& rng) {
    for (auto& slot : colors_)
        slot->visualColor = slot->editorColor;
    // With a lock or a seed of 1 or less nothing is drawn, so rng does not advance.
    if (seed > 1 && !lockVisual) {
        for (size_t i = 0; i < Color::COLORS_EXACT_COUNT; ++i) {
            const auto j = static_cast<size_t>(rng.nextInt(Color::COLORS_EXACT_COUNT));
            std::swap(colors_[i]->visualColor, colors_[j]->visualColor);
        }
    }
    updateMagicColor();
}

EngineColor* ColorSet::atIndex(int32_t i) {
    if (i < 0 || i >= EngineColor::Count)
        return nullptr;
    return colors_[static_cast<size_t>(i)].get();
}

EngineColor* ColorSet::translate(const Color& color) {
    if (color.is_exact())
        return colors_[static_cast<size_t>(color.exact_index())].get();
    // Super is recognised by address, so a copy of Color::Super would give none.
    return &color == &Color::Super ? getSuperColor() : nullptr;
}

ColorGenerator& ColorSet::makeAdhocGeneration(const CellColorWeight& colorWeight) {
    adhoc_.initFromCell(colorWeight);
    return adhoc_;
}

void ColorSet::save(kestrel::IStore& store) const {
    store.storeListBegin("colors");
    for (const auto& slot : colors_) {
        if (!slot->visualColor)
            continue;
        store.storeListElementBegin();
        store.storeInt("visual", slot->visualColor->id);
        store.storeListElementEnd();
    }
    store.storeListEnd();
    store.storeObjectBegin("generator");
    generation.store(store);
    store.storeObjectEnd();
}

void ColorSet::read(kestrel::IRead& reader) {
    if (!reader.beginReadList("colors"))
        throw EngineExternalError("no_colors_list", "no colors list in colors object");
    int32_t position = 0;
    while (reader.beginReadListElement()) {
        // Position 7 is the last one accepted. A shorter list leaves the remaining slots with the
        // visual colours they had.
        if (position >= EngineColor::Count)
            throw EngineExternalError("too_many_colors", "too many colors in color list");
        colors_[static_cast<size_t>(position)]->visualColor =
            Color::ByID(reader.readInt("visual", position));
        ++position;
        reader.endReadListElement();
    }
    reader.endReadList();
    if (reader.beginReadObject("generator")) {
        generation.read(reader);
        reader.endReadObject();
    }
    updateMagicColor();
}

void ColorSet::updateMagicColor() {
    magic_ = nullptr;
    for (const auto& slot : colors_) {
        if (slot->visualColor == &Color::Purple) {
            magic_ = slot.get();
            return;
        }
    }
}

}  // namespace match3
