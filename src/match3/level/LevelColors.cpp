/*
 * Keeps the set of enabled colours and moves it to and from the level file. Writing leaves out
 * values that equal their defaults, and reading accepts both the list form and the bit set form.
 */
#include "match3/level/LevelColors.h"

#include "match3/level/LevelErrors.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

void LevelColors::reset() {
    enabled_.fill(true);
    lockVisual_ = false;
    defaultGenerator_.initializeWeights();
}

void LevelColors::clear() {
    enabled_.fill(false);
}

// A count of 3 enables Exact(0), Exact(1) and Exact(2); zero or less leaves every colour off.
void LevelColors::setFromCount(int32_t count) {
    clear();
    for (int32_t i = 0; i < count; ++i)
        add(Color::Exact(i));
}

void LevelColors::store(kestrel::IStore& store) const {
    if (lockVisual_)
        store.storeBoolean("lockVisual", true);
    store.storeListBegin("colors");
    for (const Color* color : Color::ALL) {
        if (!has(*color))
            continue;
        store.storeListElementBegin();
        store.storeInt("id", color->id);
        store.storeListElementEnd();
    }
    store.storeListEnd();
    if (!defaultGenerator_.useDefaults()) {
        store.storeObjectBegin("gen");
        defaultGenerator_.store_weights(store);
        store.storeObjectEnd();
    }
}

void LevelColors::read(kestrel::IRead& read) {
    clear();
    if (read.beginReadList("colors")) {
        while (read.beginReadListElement()) {
            add(Color::Parse(read.readInt("id", -1)));
            read.endReadListElement();
        }
        read.endReadList();
    } else {
        const int32_t bits = read.readInt("bits", -1);
        if (bits < 0)
            throw LevelParseError("bad_colorset", "invalid colorset");
        // Bit i stands for Exact(i): bits 5 is binary 101 and enables Exact(0) and Exact(2). Zero
        // is valid and enables none; higher bits are ignored.
        for (int32_t i = 0; i < Color::COLORS_EXACT_COUNT; ++i) {
            if (bits & (1 << i))
                add(Color::Exact(i));
        }
    }
    // Without "gen" the weights stay as they were, so a caller that wants the defaults has to call
    // reset first.
    if (read.beginReadObject("gen")) {
        defaultGenerator_.read_weights(read);
        read.endReadObject();
    }
    lockVisual_ = read.readBoolean("lockVisual", false);
}

}  // namespace match3
