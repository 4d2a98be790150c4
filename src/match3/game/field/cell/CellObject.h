#pragma once
// The invisible anchor of one loaded cell: the presenter makes one for every engine cell that
// streams into view, and its presence is how the presenter knows the cell is on screen.
// Effects ride on it, named effects run on it and its position is the cell's point on the
// board (the cell's centre in field pixels). It has no views and draws nothing. A fall-away
// cell's anchor also holds the arrow sprite the presenter shows on that cell. Pooled: Make
// takes one from the free list, dispose gives it back.

#include <cstdint>

#include "match3/game/field/object/FieldObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CellType;
class SpriteFieldObject;

class CellObject final : public FieldObject {
public:
    static CellObject* Make(int32_t row, int32_t column, const CellType& type);

    // The base (the order token), then placed on the cell's centre.
    void onAddedToField(GameField& field) override;
    // The base dispose, the arrow forgotten, back to the pool; a second dispose is refused.
    void dispose() override;
    std::string className() const override { return "match3::CellObject"; }

    int32_t row = 0;
    int32_t column = 0;
    const CellType* type = nullptr;
    // Set and cleared by the presenter, which owns the sprite's place on the field.
    SpriteFieldObject* arrowSprite = nullptr;

private:
    friend class kestrel::FreeList<CellObject>;
    CellObject() { keepsBaseFrameSteps_ = true; }
    ~CellObject() override = default;
};

}  // namespace match3
