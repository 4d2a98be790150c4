#pragma once
// Adds one moving mark to its chip's view (true) or removes one (false); the view counts them.

#include "match3/game/field/action/ActionTarget.h"
#include "match3/game/field/action/FXAction.h"

namespace match3 {

class ChipObject;

class FXSetMoving final : public FXAction {
public:
    static FXSetMoving* Make(ChipObject& chip, bool flag);
    kestrel::FX* clone() override { return new FXSetMoving(chip_, flag_); }

protected:
    void perform(kestrel::FXRunContext&) override;

private:
    FXSetMoving(const ActionTarget<ChipObject>& chip, bool flag) : chip_(chip), flag_(flag) {}

    ActionTarget<ChipObject> chip_;
    bool flag_;
};

}  // namespace match3
