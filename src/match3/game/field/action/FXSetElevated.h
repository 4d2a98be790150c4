#pragma once
// Raises its chip above the other chips, plates, portals and covers, or lowers it again: the
// chip view's elevated state.

#include "match3/game/field/action/ActionTarget.h"
#include "match3/game/field/action/FXAction.h"

namespace match3 {

class ChipObject;

class FXSetElevated final : public FXAction {
public:
    static FXSetElevated* Make(ChipObject& chip, bool flag);
    kestrel::FX* clone() override { return new FXSetElevated(chip_, flag_); }

protected:
    void perform(kestrel::FXRunContext&) override;

private:
    FXSetElevated(const ActionTarget<ChipObject>& chip, bool flag) : chip_(chip), flag_(flag) {}

    ActionTarget<ChipObject> chip_;
    bool flag_;
};

}  // namespace match3
