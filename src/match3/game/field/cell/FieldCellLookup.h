#pragma once
// What a chip object of the field asks about its cell when it updates its tile: the objects of
// the covers over it, found through the field's mapping. Padlocks have no objects on the field
// yet, so none is ever found.

#include "match3/game/field/chip/ChipObject.h"

namespace match3 {

class CellStreaming;

class FieldCellLookup final : public ChipObject::CellLookup {
public:
    explicit FieldCellLookup(const CellStreaming& streaming) : streaming_(streaming) {}
    FieldObject* coverObject(const Cover& cover) const override;
    PadlockObject* padlockObject(const EnginePadlock&) const override { return nullptr; }

private:
    const CellStreaming& streaming_;
};

}  // namespace match3
