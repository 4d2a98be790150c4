#include <algorithm>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/fossils/Fossil.h"

namespace match3 {

void Field::tapFossil(const EngineCell& cell) {
    Fossil* fossil = cell.fossilLink;
    if (fossil &&
        std::find(tappedFossils_.begin(), tappedFossils_.end(), fossil) == tappedFossils_.end())
        tappedFossils_.push_back(fossil);
}

void Field::collectTappedFossils() {
    // Collecting hits cells, which may tap again; each fossil is taken off before it goes.
    while (!tappedFossils_.empty()) {
        Fossil* fossil = tappedFossils_.back();
        tappedFossils_.pop_back();
        if (fossil->isUncovered(*this))
            fossil->collect(*this);
    }
}

}  // namespace match3
