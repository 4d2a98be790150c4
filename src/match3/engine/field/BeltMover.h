#pragma once
// Moves the chips of the conveyor belts once per turn.

#include <cstdint>

namespace match3 {

class Field;

class BeltMover {
public:
    explicit BeltMover(Field& field) : field_(field) {}
    BeltMover(const BeltMover&) = delete;
    BeltMover& operator=(const BeltMover&) = delete;
    void initializeTurn(int32_t) {}
    // Whether anything moved.
    bool move() { return false; }
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
