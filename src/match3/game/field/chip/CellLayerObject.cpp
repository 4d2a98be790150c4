#include "match3/game/field/chip/CellLayerObject.h"

#include "match3/game/field/chip/ChipObject.h"

namespace match3 {

void CellLayerObject::attach_to_chip(ChipObject* chip) {
    if (chip == chip_)
        return;
    if (chip_ != nullptr)
        chip_->unlisten(*this);
    chip_ = chip;
    if (chip_ != nullptr)
        chip_->listen(*this);
}

void CellLayerObject::onDisposed(FieldObject& object) {
    // The disposed chip forgets its listeners itself.
    if (&object == static_cast<FieldObject*>(chip_))
        chip_ = nullptr;
}

}  // namespace match3
