#pragma once
// Starts the dead counter of its effect object: the effect ends by itself once the seconds
// have run out and no longer waits for a manual stop.

#include "match3/game/field/action/ActionTarget.h"
#include "match3/game/field/action/FXAction.h"

namespace match3 {

class EffectObject;

class FXSetDeadCounter final : public FXAction {
public:
    static FXSetDeadCounter* Make(EffectObject& effect, double seconds);
    kestrel::FX* clone() override { return new FXSetDeadCounter(effect_, seconds_); }

protected:
    void perform(kestrel::FXRunContext&) override;

private:
    FXSetDeadCounter(const ActionTarget<EffectObject>& effect, double seconds)
        : effect_(effect), seconds_(seconds) {}

    ActionTarget<EffectObject> effect_;
    double seconds_;
};

}  // namespace match3
