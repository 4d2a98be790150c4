// The effects a field runs itself: effect objects made from display templates, and the
// field-level effects that belong to no object.

#include <numbers>
#include <string>

#include "data/Value.h"
#include "display/atlas/DisplayTemplate.h"
#include "error/Error.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "lua/LuaState.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/script/SpeechInfo.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/chipObjects/FoodChipObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/object/SpriteFieldObject.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/field/pickup/PickupReports.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/field/screen/ITaskObserver.h"
#include "match3/level/fossil/FossilType.h"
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

// The id is looked up along the theme chain and called without arguments; a missing id, a Lua
// error (logged, context "match effect") or a result that is not an animation runs nothing.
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
