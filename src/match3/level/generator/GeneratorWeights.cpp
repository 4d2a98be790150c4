/*
 * Holds a weight for each colour, indexed by the colour's index, with a flag for using the
 * defaults. Reading starts from the defaults and replaces them only if a list is present; storing
 * writes nothing while the flag is set.
 */
#include "match3/level/generator/GeneratorWeights.h"

#include "error/KestrelError.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

// This leaves useDefaults_ unchanged, and while that flag is true store_weights does not write the
// new value.
void GeneratorWeights::setWeightForColor(const Color& color, int32_t value) {
    if (&color == &Color::Colorless) {
        throw kestrel::KestrelError("invalid_color_used",
                                    "Can't set weight for colorless color in generator");
    }
    weights_[static_cast<size_t>(color.get_index())] = value;
}

void GeneratorWeights::resetWeightsToZero() {
    weights_.fill(0);
}

void GeneratorWeights::initializeWeights() {
    useDefaults_ = true;
    weights_.fill(0);
    for (const Color* color : Color::Exacts) {
        weights_[static_cast<size_t>(color->get_index())] = DefaultWeight;
    }
    weights_[static_cast<size_t>(Color::Super.get_index())] = DefaultSuperWeight;
}

void GeneratorWeights::read_weights(kestrel::IRead& read) {
    initializeWeights();
    if (!read.beginReadList("weight"))
        return;
    // Once a list is present, a colour it does not name has weight 0, not its default.
    resetWeightsToZero();
    int32_t position = 0;
    while (read.beginReadListElement()) {
        const int32_t id = read.readInt("id", -1);
        const int32_t weight = read.readInt("w", 0);
        // An element without an id stands for the exact colour at its position.
        const Color& color = id == -1 ? Color::Exact(position) : Color::Parse(id);
        setWeightForColor(color, weight);
        read.endReadListElement();
        ++position;
    }
    read.endReadList();
    useDefaults_ = false;
}

void GeneratorWeights::store_weights(kestrel::IStore& store) const {
    if (useDefaults_)
        return;
    store.storeListBegin("weight");
    for (const Color* color : Color::ALL) {
        if (color == &Color::Colorless)
            continue;
        const int32_t weight = getWeightForColor(*color);
        // Zero weights can be left out because reading clears them all first. If every weight is 0
        // the list is still begun and ended, unlike the default case, which writes no list.
        if (weight == 0)
            continue;
        store.storeListElementBegin();
        store.storeInt("id", color->id);
        store.storeInt("w", weight);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

}  // namespace match3
