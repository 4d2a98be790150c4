#pragma once
// The common base of the pieces that sit in a cell's stacks and chip slot: chips, covers and
// tiles. It has no state; it lets the observer and goal code take any of them.

namespace match3 {

class PieceBase {
public:
    virtual ~PieceBase() = default;
};

}  // namespace match3
