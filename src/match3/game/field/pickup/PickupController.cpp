/*
 * Starts score flights, drives them and their animations each frame, and disposes them when they
 * are done. pickup picks a template from the chosen configuration and lets PickupInstance::Make
 * build the flight, which calls back into startFX and wrapFX for its animations. updateGame then
 * advances the animations, moves the flights and clears the dead ones. pickups_ holds plain
 * pointers to pooled objects: a flight leaves it through erasePickup, called from its own dispose,
 * so loops that may dispose flights work on copies or handles.
 */
#include "match3/game/field/pickup/PickupController.h"

#include <algorithm>
#include <cmath>

#include "fx/combinators/FX.h"
#include "fx/combinators/FXZero.h"
#include "log/Logger.h"
#include "lua/LuaState.h"
#include "match3/game/field/lua/LuaFieldActions.h"
#include "match3/game/field/pickup/IPickupScoreTarget.h"
#include "match3/game/field/pickup/PickupConfig.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "shell/fx/LuaFXTypes.h"
#include "utils/FreeList.h"

namespace match3 {

PickupController::PickupController(GameFieldResources& resources)
    : resources_(resources),
      fxList_(resources.lua.get()),
      pickupLayer_(kestrel::DisplayObject::Make()) {
    setUpdateRate(UpdateRate);
    appendChild(pickupLayer_.get());
}

PickupController::~PickupController() {
    // Done while the members still exist, because each flight's dispose calls back into
    // erasePickup and fxList_.
    disposeAll(nullptr);
}

void PickupController::initialize(bool isTutorial) {
    config_ = isTutorial ? &resources_.pickupsTutorial : &resources_.pickupsRegular;
}

PickupInstance* PickupController::pickup(const PickupInstance::Request& request,
                                         IPickupScoreTarget& target,
                                         kestrel::DisplayObject* goalIcon) {
    if (!config_) {
        kestrel::Log.warning(LogSender,
                             "Pickup $(id) asked of a pickup layer before its initialize: no "
                             "flight",
                             kestrel::Record{{"id", request.id}});
        return nullptr;
    }
    // May throw, for a configuration that is not loaded or an id without any fallback; nothing has
    // been created by then.
    const PickupTemplate* pickupTemplate = config_->get_template(request.id);
    if (!pickupTemplate)
        return nullptr;
    PickupInstance* pickup =
        PickupInstance::Make(request, *config_, *pickupTemplate, target, *this, goalIcon);
    pickup->setCarriedScore(request.score);
    pickups_.push_back(pickup);
    return pickup;
}

void PickupController::updateGame(double dt) {
    const double step = dt * UpdateRate;
    // The animations go first, so that the flights place themselves with this frame's transform
    // values.
    fxList_.update(step);
    // The flights of the pass, held by handles: an arrival's target may start new flights
    // (they move from the next update) or reset a field, whose flights go at once.
    passPickups_.clear();
    for (PickupInstance* pickup : pickups_)
        passPickups_.push_back(PickupHandle(pickup));
    deadPickups_.clear();
    for (const PickupHandle& handle : passPickups_) {
        PickupInstance* pickup = handle.get();
        if (!pickup)
            continue;
        pickup->update(step);
        // The update may have disposed the flight, and its object may already serve another one;
        // the handle is asked again before the pointer is used.
        if (handle.get() == pickup && pickup->isDead())
            deadPickups_.push_back(handle);
    }
    passPickups_.clear();
    for (const PickupHandle& handle : deadPickups_)
        if (PickupInstance* pickup = handle.get())
            pickup->dispose();
    deadPickups_.clear();
}

kestrel::FX* PickupController::startFX(const std::string& id, PickupInstance& pickup,
                                       bool pickupTransform, double flyTime, double flyDelay,
                                       int32_t seed) {
    kestrel::FX* node = nullptr;
    kestrel::LuaState* lua = resources_.lua.get();
    if (lua) {
        // The stack height is restored at the end on success, on a missing function and after a
        // caught error alike, so the pushes below need no pops of their own.
        const int top = lua->getTop();
        try {
            if (resources_.fx.pushFunction(id, *lua) && lua->isFunction(-1)) {
                if (pickupTransform) {
                    LuaFieldActions::PushPickupTransform(*lua, &pickup.pickupTransform());
                } else {
                    // Flights are pooled, so the address alone does not tell whether a script's
                    // transform still belongs to this flight. The generation taken now does: once
                    // it differs, the predicate reports the transform as dead.
                    PickupInstance* self = &pickup;
                    const uint32_t generation =
                        kestrel::FreeList<PickupInstance>::generationOf(self);
                    lua->pushObjectAs(
                        std::make_shared<kestrel::LuaPropTransform>(
                            &pickup.particleTransform(),
                            [self, generation] {
                                return kestrel::FreeList<PickupInstance>::generationOf(self) ==
                                       generation;
                            },
                            kestrel::luafx::PropTransform2DType),
                        kestrel::luafx::PropTransform2DType);
                }
                // With a flight of 0.6 and a delay of 0.3 seconds the function receives 0.9 and
                // 0.3.
                lua->pushNumber(flyTime + flyDelay);
                lua->pushNumber(flyDelay);
                lua->pushNumber(seed);
                if (lua->pcall(4, 1, "pickup effect '" + id + "'") >= 0)
                    node = kestrel::LuaFXTypes::ToNode(*lua, -1);
            } else {
                kestrel::Log.warning(LogSender, "Pickup effect $(name) not found!",
                                     kestrel::Record{{"name", id}});
            }
        } catch (const std::exception& e) {
            kestrel::Log.error(LogSender, "Pickup effect $(name) failed: $(e)",
                               kestrel::Record{{"name", id}, {"e", std::string(e.what())}});
            node = nullptr;
        }
        // Counted before setTop, since dropping the Lua value could release the last reference to
        // the node.
        if (node)
            node->incRef();
        lua->setTop(top);
    }
    // The caller always gets a counted node and can drop its reference without a null check.
    if (!node) {
        node = &kestrel::FXZero::Instance;
        node->incRef();
    }
    return node;
}

kestrel::FXWrap* PickupController::wrapFX(kestrel::FX* fx) {
    return fxList_.run(fx);
}

void PickupController::erasePickup(PickupInstance* pickup) {
    auto found = std::find(pickups_.begin(), pickups_.end(), pickup);
    // A flight that is not listed is ignored.
    if (found != pickups_.end())
        pickups_.erase(found);
}

void PickupController::onFieldReset(const GameField& field) {
    disposeAll(&field);
}

void PickupController::disposeAll(const GameField* field) {
    // Collected first, because each dispose erases its flight from pickups_ and would upset a loop
    // over it. A null field selects every flight.
    std::vector<PickupInstance*> going;
    for (PickupInstance* pickup : pickups_)
        if (!field || pickup->field() == field)
            going.push_back(pickup);
    for (PickupInstance* pickup : going)
        pickup->dispose();
}

void PickupController::dispose() {
    // The animations end while their flights still exist, since their completion callbacks write
    // into the flights' slots.
    fxList_.finishAll();
    disposeAll(nullptr);
    Widget::dispose();
}

PickupInstance::Point PickupController::centre() const {
    // Each axis falls back on its own: a finite width of 800 with no finite height and a layer
    // height of 600 gives (400, 300).
    const double w = std::isfinite(width()) ? width() : layerWidth_;
    const double h = std::isfinite(height()) ? height() : layerHeight_;
    return {w / 2, h / 2};
}

}  // namespace match3
