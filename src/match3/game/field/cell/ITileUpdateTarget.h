#pragma once
// A field object of a cell's tile or cover layer that recomputes its look from its neighbours
// when the presenter validates its cell: it notes the request and redraws at its next
// prerender.

#include <cstdint>

namespace match3 {

class ITileUpdateTarget {
public:
    virtual ~ITileUpdateTarget() = default;
    virtual void updateTile(int32_t row, int32_t column) = 0;
};

}  // namespace match3
