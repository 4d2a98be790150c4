// The effects a field runs itself: effect objects made from display templates, and the
// field-level effects that belong to no object. Also what the engine's task, fossil, food,
// speech, highlight and hint arrow reports show.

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

// Tasks, fossils, food, hits, decor and the level script's guidance.

namespace match3 {

void GameField::taskScoreEnds(GoalTask& task) {
    if (taskObserver_) {
        const PickupInstance* recent = pickups_->recent_pickup;
        const double delay =
            recent ? (recent->totalTime() + recent->flyDelay()) / PickupController::UpdateRate
                   : ProgressDelayWithoutPickup;
        taskObserver_->onTaskProgress(task, delay);
    }
    pickups_->recent_pickup = nullptr;
    aquariumManager.onTaskChanged();
}

void GameField::fossilCollected(Fossil& fossil) {
    if (FieldObject* object = getObjectMapping(fossil))
        object->setDeadFX(object->runFX("FossilCollected"));
    raise("fossil_collected").add("score", fossil.type ? fossil.type->score : 0).submit();
}

void GameField::fossilExtractionEnds(Fossil& fossil) {
    eventContext.end();
    updateFossilArea(&fossil);
    removeFossilEntity(fossil);
}

void GameField::characterEats(CharacterChip& character, FoodChip& food, int32_t consumeTime) {
    const double t = getTimestampDelta(consumeTime);
    ChipObject* eater = getObjectMapping(static_cast<const Chip&>(character));
    if (eater)
        eater->runFXWithNumber("CharacterEats", t);
    auto* eaten = dynamic_cast<FoodChipObject*>(getObjectMapping(static_cast<const Chip&>(food)));
    if (!eaten)
        return;
    eaten->eaten = true;
    const bool first = food.level == 0;
    EffectObject* particle =
        createEffect(first ? resources.foodAcornParticle : resources.foodParticle);
    particle->attachToObject(*eaten, BaseFieldObject::SNAP_TO_CONTAINER);
    if (eater)
        particle->runFXWithObjectAndNumber(
            first ? "CharacterConsumeFoodlvl0" : "CharacterConsumeFood", *eater, t);
}

void GameField::levelSpeech(const SpeechType* type, SpeechInfo* info) {
    if (!interactive_)
        return;
    // A bubble with nowhere to show would hold the engine for ever.
    if (!overlay_ || !view) {
        kestrel::Log.warning("match3",
                             "a speech is dropped: the field has no overlay or view "
                             "to show it in");
        return;
    }
    if (type == &SpeechType::Sticky) {
        if (info)
            speech.addSticky(*info);
        else
            speech.clearSticky();
    } else if (!info) {
        throw kestrel::Error("a light or modal speech reported without its speech");
    } else if (type == &SpeechType::Light) {
        speech.addLight(*info);
    } else if (type == &SpeechType::Modal) {
        speech.addModal(*info);
    } else {
        throw kestrel::Error(std::string("a speech of unknown type ") +
                             (type && type->id ? type->id : "(none)"));
    }
    requireEngine().yield();
}

void GameField::levelHighlight(bool active, const FieldRegion* region) {
    if (!interactive_)
        return;
    if (overlay_)
        overlay_->updateHighlight(HighlightPriority, active, region);
    requireEngine().yield();
}

void GameField::showHintArrow(const EngineZone* zone, double angle) {
    if (!interactive_)
        return;
    if (SpriteFieldObject* shown = hintArrow) {
        hintArrow = nullptr;
        shown->onEngineDropsRef();
        shown->setDeadFX(shown->runFX("HintArrowDisappear"));
    }
    if (!zone)
        return;
    if (!resources.hintArrow)
        throw kestrel::KestrelError("empty_effect",
                                    "The hint arrow's template HintArrow is missing");
    kestrel::DisplayObjectRef arrow = resources.hintArrow->createInstance();
    arrow->transform().setRotation(angle / 180 * std::numbers::pi);
    SpriteFieldObject* object = SpriteFieldObject::Make(arrow.get(), SortLayer::Overlay);
    addObject(*object);
    const double cell = constants.CellSize;
    object->placeAtPosition((zone->left + zone->right) * 0.5 * cell,
                            (zone->top + zone->bottom) * 0.5 * cell);
    object->runFX("HintArrowAppear");
    hintArrow = object;
}

}  // namespace match3
