#pragma once
// The zero-duration step that puts a cover, lifted off its chip while a wave spawns a new chip
// under it, back onto the chip: it ends the cover's temporary detachment, so a cover that
// rides on the chip's view becomes a child of that view again. It ends in the frame in which
// it starts and hands the whole frame on to the next step. Made new each time; a cover gone
// before the step is reached is left alone.

#include "match3/game/field/action/FXAction.h"
#include "match3/game/field/action/FieldObjectHandle.h"

namespace match3 {

class CellLayerObject;

class FXReattachCover final : public FXAction {
public:
    static FXReattachCover* Make(CellLayerObject& object);
    kestrel::FX* clone() override;

protected:
    void perform(kestrel::FXRunContext& ctx) override;

private:
    explicit FXReattachCover(const FieldObjectHandle& object) : object_(object) {}

    FieldObjectHandle object_;
};

}  // namespace match3
