#pragma once
// The field's buried fossils (the engine's set; the level model has its own FossilSet);
// disposed with the field's reset.

#include <vector>

#include "match3/engine/field/fossils/Fossil.h"

namespace match3 {

class EngineFossilSet {
public:
    void add(Fossil* fossil) { fossils_.push_back(fossil); }
    void reset() {
        for (Fossil* f : fossils_)
            f->dispose();
        fossils_.clear();
    }
    void initializeTurn() {}
    ~EngineFossilSet() { reset(); }

private:
    std::vector<Fossil*> fossils_;
};

}  // namespace match3
