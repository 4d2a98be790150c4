#pragma once
// The border between two side-by-side cells, named from the cell on its left (a vertical
// border, that cell's right side) or above it (a horizontal border, its bottom side). Its
// only content is an optional plate. Pooled.

#include <cstdint>

namespace match3 {

class Field;
class Plate;
class Side;

class EngineBorder {
public:
    static EngineBorder* Make(int32_t row, int32_t column, bool vertical);
    // Disposes the plate, if any, and returns the border to the free list.
    void dispose();

    // Right for a vertical border, bottom for a horizontal one.
    const Side& side() const;
    // Replaces the held plate: the old one is detached (not disposed); a new one tells the
    // field that plates exist and is bound to this border. The held plate again does nothing.
    void putPlate(Field& field, Plate* plate);
    void initializeTurn(Field& field);

    Plate* plate() const { return plate_; }
    int32_t row() const { return row_; }
    int32_t column() const { return column_; }
    bool vertical() const { return vertical_; }

private:
    int32_t row_ = 0;
    int32_t column_ = 0;
    bool vertical_ = false;
    Plate* plate_ = nullptr;
};

}  // namespace match3
