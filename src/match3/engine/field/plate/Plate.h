#pragma once
// A piece lying on a border between two cells.

namespace match3 {

class EngineBorder;
class Field;

class Plate {
public:
    virtual ~Plate() = default;
    virtual void dispose() = 0;
    // Binds the plate to the border; "must not be in border" when it lies on another.
    void putInto(EngineBorder& border);
    // Forgets its border, then tells that border it holds nothing.
    void extractFromBorder(Field& field);
    virtual void initializeTurn(Field&) {}

    EngineBorder* border = nullptr;
};

}  // namespace match3
