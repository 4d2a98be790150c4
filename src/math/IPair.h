#pragma once
// A mutable pair of 32-bit integers, used as a caller-owned output (for example the row in x
// and the column in y of a spiral index's position).

#include <cstdint>

namespace kestrel {

struct IPair {
    int32_t x = 0;
    int32_t y = 0;

    IPair() = default;
    IPair(int32_t px, int32_t py) : x(px), y(py) {}
    void assign(int32_t px, int32_t py) {
        x = px;
        y = py;
    }
    bool operator==(const IPair&) const = default;
};

}  // namespace kestrel
