/*
 * Creates an effect for a field object in a fixed sequence: check state, find the picture, settle
 * the layer, create, attach, order, watch the tag, run the callback. The object is held by plain
 * pointer, so its validity rests on the listener registered at construction: the disposal message
 * nulls the pointer, the tag message sets the stop mark, and perform reads both before it touches
 * the object. After dispose the pointer is null, so a later run does nothing.
 */
#include "match3/game/field/action/FXParticle.h"

#include "error/Error.h"
#include "lua/LuaReference.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/effect/LightningTemplate.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/SortLayer.h"

namespace match3 {

FXParticle* FXParticle::Make(FieldObject& object, std::string name, int32_t attach, std::string tag,
                             bool callbackNamed, std::string callbackName,
                             std::shared_ptr<kestrel::LuaReference> callbackFunction, int32_t layer,
                             int32_t order) {
    return new FXParticle(&object, std::move(name), attach, std::move(tag), callbackNamed,
                          std::move(callbackName), std::move(callbackFunction), layer, order,
                          false);
}

FXParticle::FXParticle(FieldObject* object, std::string name, int32_t attach, std::string tag,
                       bool callbackNamed, std::string callbackName,
                       std::shared_ptr<kestrel::LuaReference> callbackFunction, int32_t layer,
                       int32_t order, bool stopped)
    : object_(object),
      name_(std::move(name)),
      tag_(std::move(tag)),
      callbackName_(std::move(callbackName)),
      callbackFunction_(std::move(callbackFunction)),
      attach_(attach),
      layer_(layer),
      order_(order),
      callbackNamed_(callbackNamed),
      stopped_(stopped) {
    // A clone of an action that has lost its object passes null here. Otherwise each clone
    // registers its own listener and hears messages independently.
    if (object_)
        object_->listen(listener_);
}

kestrel::FX* FXParticle::clone() {
    return new FXParticle(object_, name_, attach_, tag_, callbackNamed_, callbackName_,
                          callbackFunction_, layer_, order_, stopped_);
}

void FXParticle::onDisposed(FieldObject& object) {
    if (&object == object_)
        object_ = nullptr;
}

// An action without a tag ignores even a message whose tag is empty. The mark is never cleared
// again, so one stop before the run is final.
void FXParticle::onTagNotified(FieldObject&, const std::string& tag, const std::string& action) {
    if (!tag_.empty() && tag == tag_ && (action == "stop" || action == "stopimmediate"))
        stopped_ = true;
}

void FXParticle::dispose() {
    if (FieldObject* object = object_) {
        // Cleared before unlisten, so a second dispose finds null and skips the call.
        object_ = nullptr;
        object->unlisten(listener_);
    }
    callbackFunction_.reset();
}

void FXParticle::perform(kestrel::FXRunContext&) {
    if (!object_ || stopped_ || !object_->field())
        return;
    // Tested before the picture lookup: order 4 raises even if the name finds no picture, yet a
    // stopped action has already returned quietly.
    if (order_ < OrderNone || order_ > OrderSmallest)
        throw kestrel::Error("unknown OrderToken rendering order");
    FieldObject& object = *object_;
    GameField& field = *object.field();
    GameFieldResources& resources = field.resources;
    std::shared_ptr<const kestrel::DisplayTemplate> picture;
    if (name_ == "@lightning")
        picture = resources.lightning;
    else if (name_ == "@altlightning")
        picture = resources.altLightning;
    else if (resources.builder)
        picture = resources.builder->getEffect(name_);
    if (!picture)
        return;
    int32_t layer = layer_;
    // With attach 0 either parent layer becomes 500; other layers pass unchanged. layer_ itself is
    // kept, so each run decides anew.
    if ((layer == SortLayer::AfterParent || layer == SortLayer::BeforeParent) &&
        (attach_ != BaseFieldObject::ATTACH_TO_VIEW || !object.primaryView()))
        layer = ParentlessLayer;
    EffectObject* effect = field.createEffect(picture, layer);
    effect->attachToObject(object, attach_);
    switch (order_) {
        case OrderBeforeThis:
            effect->putBefore(object);
            break;
        case OrderAfterThis:
            effect->putAfter(object);
            break;
        case OrderSmallest:
            effect->bringToBackground();
            break;
        default:
            break;
    }
    if (!tag_.empty())
        effect->observeTag(object, tag_);
    // Comes last, so the callback meets an effect already attached and ordered. A set
    // callbackNamed_ shuts out the function even when the name is empty.
    if (callbackNamed_)
        effect->runFXWithViewAndContainer(callbackName_);
    else if (callbackFunction_)
        effect->runFXFunc(*callbackFunction_);
}

}  // namespace match3
