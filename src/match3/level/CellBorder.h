#pragma once
// The border between two neighbouring cells: the gravity across it and an optional plate.
// Filed by its BorderSet under the cell above or to the left. Pooled: Make takes a border
// from the class's free list, dispose puts it back, after which the former holder must not
// use it.

#include <cstdint>

namespace match3 {

class PlateTemplate;

class CellBorder {
public:
    static constexpr int32_t GRAVITY_NONE = 0;
    // Across a bottom border: upward; across a right border: to the left.
    static constexpr int32_t GRAVITY_UP = 1;
    static constexpr int32_t GRAVITY_LEFT = 1;
    // Across a bottom border: downward; across a right border: to the right.
    static constexpr int32_t GRAVITY_DOWN = 2;
    static constexpr int32_t GRAVITY_RIGHT = 2;

    // A bottom border (vertically adjacent cells) starts with gravity down, a right border
    // with none; no plate.
    static CellBorder* Make(bool vertical);
    // Disposes the plate and returns the border.
    void dispose();

    PlateTemplate* plate() const { return plate_; }
    // Takes ownership; the plate held before is disposed unless it is the one given.
    void setPlate(PlateTemplate* plate);
    void removePlate() { setPlate(nullptr); }
    // A wave border is kept only while it holds a plate.
    bool shouldSaveWaveBorder() const { return plate_ != nullptr; }

    int32_t gravity = GRAVITY_NONE;

private:
    PlateTemplate* plate_ = nullptr;
};

}  // namespace match3
