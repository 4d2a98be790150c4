// The effects a field runs itself: effect objects made from display templates, and the
// field-level effects that belong to no object.

#include "data/Value.h"
#include "display/atlas/DisplayTemplate.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "lua/LuaState.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "shell/fx/LuaFXTypes.h"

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

void GameField::runFX(const std::string& id) {
    kestrel::LuaState* lua = resources.lua.get();
    if (!lua)
        return;
    const int top = lua->getTop();
    if (!resources.fx.pushFunction(id, *lua))
        return;
    try {
        if (lua->pcall(0, 1, "match effect") >= 0) {
            // Run while the result still holds the node.
            if (kestrel::FX* node = kestrel::LuaFXTypes::ToNode(*lua, -1))
                fxList.run(node);
        }
    } catch (const std::exception& e) {
        // A disposed node: nothing runs.
        kestrel::Log.warning("field", "Effect $(id) gave no animation: $(e)",
                             kestrel::Record{{"id", id}, {"e", std::string(e.what())}});
    }
    lua->setTop(top);
}

}  // namespace match3
