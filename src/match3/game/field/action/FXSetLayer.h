#pragma once
// Puts its effect object on a sort layer fixed when the action was built. The layers drawn
// right after or right before the parent view (AfterParent, BeforeParent) need a view the
// effect hangs in; an effect without one is drawn on the layer ParentlessLayer instead, so
// its place in the draw order stays defined.

#include <cstdint>

#include "match3/game/field/action/ActionTarget.h"
#include "match3/game/field/action/FXAction.h"

namespace match3 {

class EffectObject;

class FXSetLayer final : public FXAction {
public:
    static constexpr int32_t ParentlessLayer = 500;

    static FXSetLayer* Make(EffectObject& effect, int32_t layer);
    kestrel::FX* clone() override { return new FXSetLayer(effect_, layer_); }

protected:
    void perform(kestrel::FXRunContext&) override;

private:
    FXSetLayer(const ActionTarget<EffectObject>& effect, int32_t layer)
        : effect_(effect), layer_(layer) {}

    ActionTarget<EffectObject> effect_;
    int32_t layer_;
};

}  // namespace match3
