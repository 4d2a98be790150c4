// The actions on an effect object.
#include "match3/game/field/GameField.h"
#include "match3/game/field/action/FXReplaceEffect.h"
#include "match3/game/field/action/FXSetDeadCounter.h"
#include "match3/game/field/action/FXSetLayer.h"
#include "match3/game/field/action/FXStopImmediate.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/SortLayer.h"

namespace match3 {

namespace {

// The effect serves both as the object whose life is checked and as the typed target, so every
// factory below gets the same protection against a destroyed effect.
ActionTarget<EffectObject> Target(EffectObject& effect) {
    return ActionTarget<EffectObject>(effect, effect);
}

}  // namespace

FXSetLayer* FXSetLayer::Make(EffectObject& effect, int32_t layer) {
    return new FXSetLayer(Target(effect), layer);
}

void FXSetLayer::perform(kestrel::FXRunContext&) {
    EffectObject* effect = effect_.get();
    if (!effect)
        return;
    int32_t layer = layer_;
    // These two layers are relative to a parent view, so without a view or a parent the fixed
    // ParentlessLayer is used. The test runs when the action is performed, so a parent attached
    // after building counts. layer_ itself stays unchanged.
    if (layer == SortLayer::AfterParent || layer == SortLayer::BeforeParent) {
        ObjectView* view = effect->primaryView();
        if (!view || !view->getParent())
            layer = ParentlessLayer;
    }
    effect->setLayer(layer);
}

FXReplaceEffect* FXReplaceEffect::Make(EffectObject& effect, std::string name) {
    return new FXReplaceEffect(Target(effect), std::move(name));
}

void FXReplaceEffect::perform(kestrel::FXRunContext&) {
    EffectObject* effect = effect_.get();
    // The field is checked separately, because a living effect may be on no field and the builder
    // is reached through it.
    if (!effect || !effect->field())
        return;
    ResourceBuilder* builder = effect->field()->resources.builder.get();
    if (!builder)
        return;
    // The replacement is built by name only now, so an action that is never reached creates
    // nothing.
    effect->replaceEffect(builder->createEffect(name_));
}

FXSetDeadCounter* FXSetDeadCounter::Make(EffectObject& effect, double seconds) {
    return new FXSetDeadCounter(Target(effect), seconds);
}

void FXSetDeadCounter::perform(kestrel::FXRunContext&) {
    // The countdown starts when the tree reaches this action, not when the action is made.
    if (EffectObject* effect = effect_.get())
        effect->startDeadCounter(seconds_);
}

FXStopImmediate* FXStopImmediate::Make(EffectObject& effect) {
    return new FXStopImmediate(Target(effect));
}

void FXStopImmediate::perform(kestrel::FXRunContext&) {
    if (EffectObject* effect = effect_.get())
        effect->stopImmediate();
}

}  // namespace match3
