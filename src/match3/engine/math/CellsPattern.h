#pragma once
// The cells of one explosion wave: interned offsets from the wave's source cell, in the order
// the field visits them.

#include <string>
#include <vector>

#include "match3/engine/math/CellOffset.h"

namespace match3 {

class CellsPattern {
public:
    explicit CellsPattern(std::vector<const CellOffset*> offsets, std::string name = {})
        : pattern(std::move(offsets)), name(std::move(name)) {}

    const std::vector<const CellOffset*> pattern;
    // Names only the derived nuke variants' waves; empty otherwise.
    const std::string name;
};

}  // namespace match3
