#pragma once
// A field object of a cell's cover layer (a cover, a tile on the cell) that can ride on the
// chip of its cell. The chip object attaches the covers of its cell and detaches those that
// leave; the cover listens to the chip it rides on and lets go of it when the chip is disposed.
// What else a cover does when it is attached (gumming the chip, drawing its view on the chip's
// view) is the cover kind's: kinds override attach_to_chip and run the base first.

#include <string>

#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/object/IFieldObjectListener.h"

namespace match3 {

class ChipObject;

class CellLayerObject : public FieldObject, public IFieldObjectListener {
public:
    // The chip the cover now rides on, or null when it is detached.
    virtual void attach_to_chip(ChipObject* chip);
    ChipObject* attachedChip() const { return chip_; }

    // The chip it rides on is gone: the cover rides on nothing.
    void onDisposed(FieldObject& object) override;
    void onTagNotified(FieldObject&, const std::string&, const std::string&) override {}
    void onPrimaryViewChanged(FieldObject&, ObjectView*, ObjectView*) override {}

protected:
    CellLayerObject() = default;

private:
    ChipObject* chip_ = nullptr;
};

}  // namespace match3
