// The actions on a flying score pickup.
#include <exception>

#include "log/Logger.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/action/FxPickupParticle.h"
#include "match3/game/field/action/FxPickupReplaceEffect.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/resources/ResourceBuilder.h"

namespace match3 {

void FxPickupParticle::perform(kestrel::FXRunContext&) {
    PickupInstance* pickup = pickup_.get();
    if (!pickup)
        return;
    // An error of one effect is the effect's alone: it never unwinds through the frame.
    try {
        pickup->createParticle(name_, attach_, order_);
    } catch (const std::exception& e) {
        kestrel::Log.error(LogSender, "Pickup particle $(name) failed: $(e)",
                           kestrel::Record{{"name", name_}, {"e", std::string(e.what())}});
    }
}

void FxPickupReplaceEffect::perform(kestrel::FXRunContext&) {
    PickupInstance* pickup = pickup_.get();
    if (!pickup || !pickup->field() || !pickup->field()->resources.builder)
        return;
    kestrel::DisplayObjectRef effect = pickup->field()->resources.builder->createEffect(name_);
    if (effect)
        pickup->replaceEffect(std::move(effect));
}

}  // namespace match3
