// The effect objects a field makes for its objects.

#include "display/atlas/DisplayTemplate.h"
#include "error/KestrelError.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"

namespace match3 {

EffectObject* GameField::createEffect(
    const std::shared_ptr<const kestrel::DisplayTemplate>& effectTemplate, int32_t layer) {
    if (!effectTemplate)
        throw kestrel::KestrelError("empty_effect", "Effect on EffectObject is null");
    EffectObject* effect = EffectObject::Make(effectTemplate->createInstance());
    effect->setLayer(layer);
    addObject(*effect);
    return effect;
}

}  // namespace match3
