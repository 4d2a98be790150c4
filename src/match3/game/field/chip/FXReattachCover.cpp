/*
 * Holds its cover through a handle rather than a pointer, looks it up only when the step runs, and
 * gives a clone the same handle.
 */
#include "match3/game/field/chip/FXReattachCover.h"

#include "match3/game/field/chip/CellLayerObject.h"

namespace match3 {

FXReattachCover* FXReattachCover::Make(CellLayerObject& object) {
    return new FXReattachCover(FieldObjectHandle(&object));
}

kestrel::FX* FXReattachCover::clone() {
    return new FXReattachCover(object_);
}

void FXReattachCover::perform(kestrel::FXRunContext&) {
    if (auto* cover = static_cast<CellLayerObject*>(object_.get()))
        cover->set_temporarily_detached(false);
}

}  // namespace match3
