#pragma once
// Ends its effect object at once: the picture is removed and the object is no longer alive.

#include "match3/game/field/action/ActionTarget.h"
#include "match3/game/field/action/FXAction.h"

namespace match3 {

class EffectObject;

class FXStopImmediate final : public FXAction {
public:
    static FXStopImmediate* Make(EffectObject& effect);
    kestrel::FX* clone() override { return new FXStopImmediate(effect_); }

protected:
    void perform(kestrel::FXRunContext&) override;

private:
    explicit FXStopImmediate(const ActionTarget<EffectObject>& effect) : effect_(effect) {}

    ActionTarget<EffectObject> effect_;
};

}  // namespace match3
