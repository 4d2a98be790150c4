#pragma once
// Replaces the picture of its effect object by a new instance of the effect symbol of the name
// (the field's resource builder, along the theme chain); the old picture is disposed.

#include <string>

#include "match3/game/field/action/ActionTarget.h"
#include "match3/game/field/action/FXAction.h"

namespace match3 {

class EffectObject;

class FXReplaceEffect final : public FXAction {
public:
    static FXReplaceEffect* Make(EffectObject& effect, std::string name);
    kestrel::FX* clone() override { return new FXReplaceEffect(effect_, name_); }

protected:
    void perform(kestrel::FXRunContext&) override;

private:
    FXReplaceEffect(const ActionTarget<EffectObject>& effect, std::string name)
        : effect_(effect), name_(std::move(name)) {}

    ActionTarget<EffectObject> effect_;
    std::string name_;
};

}  // namespace match3
