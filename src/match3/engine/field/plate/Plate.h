#pragma once
// A piece lying on a border between two cells.

namespace match3 {

class EngineBorder;
class EngineCell;
class Field;
class HitSource;
class MatchGroup;

class Plate {
public:
    virtual ~Plate() = default;
    virtual void dispose() = 0;
    // Binds the plate to the border; "must not be in border" when it lies on another.
    void putInto(EngineBorder& border);
    // Forgets its border, then tells that border it holds nothing.
    void extractFromBorder(Field& field);
    virtual void initializeTurn(Field&) {}
    // A hit on a cell beside the plate reaches it (the cell's walk, after the chip).
    virtual void applyCellHit(Field&, HitSource&, EngineCell&) {}
    // A match group whose cells lie on both sides of the plate passes over it.
    virtual void applyMatchOver(Field&, MatchGroup&) {}
    // A hit aimed at the plate's border.
    virtual void applyHit(Field&, HitSource&) {}

    EngineBorder* border = nullptr;
};

}  // namespace match3
