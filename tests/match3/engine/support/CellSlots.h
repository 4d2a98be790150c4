#pragma once
// A cell's three chip slots as one comparable value, so that a test states the slots it
// expects in one line.

#include "match3/engine/field/EngineCell.h"

namespace match3::testing {

struct Slots {
    Chip* incoming;
    Chip* current;
    Chip* outgoing;
    bool operator==(const Slots&) const = default;
};

inline Slots slots(EngineCell* c) {
    return {c->incomingChip, c->currentChip, c->outgoingChip()};
}

}  // namespace match3::testing
