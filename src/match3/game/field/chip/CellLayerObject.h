#pragma once
// A field object of a cell's cover layer (a cover, a tile on the cell) that can ride on the
// chip of its cell. The chip object attaches the covers of its cell and detaches those that
// leave; what a cover does when it is attached (listening to the chip, gumming it, drawing its
// view on the chip's view) is the cover kind's. Only the attachment itself lives here.

#include "match3/game/field/object/FieldObject.h"

namespace match3 {

class ChipObject;

class CellLayerObject : public FieldObject {
public:
    // The chip the cover now rides on, or null when it is detached.
    virtual void attach_to_chip(ChipObject* chip) { chip_ = chip; }
    ChipObject* attachedChip() const { return chip_; }

protected:
    CellLayerObject() = default;

private:
    ChipObject* chip_ = nullptr;
};

}  // namespace match3
