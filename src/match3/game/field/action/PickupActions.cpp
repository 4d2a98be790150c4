// The actions on a flying score pickup.
#include "log/Logger.h"
#include "match3/game/field/action/FxPickupParticle.h"
#include "match3/game/field/action/FxPickupReplaceEffect.h"

namespace match3 {

void FxPickupParticle::perform(kestrel::FXRunContext&) {
    if (!pickup_.get())
        return;
    kestrel::Log.error(LogSender,
                       "Pickup particle $(name) is refused: the pickups' particles are not built "
                       "yet",
                       kestrel::Record{{"name", name_}});
}

void FxPickupReplaceEffect::perform(kestrel::FXRunContext&) {
    if (!pickup_.get())
        return;
    kestrel::Log.error(FxPickupParticle::LogSender,
                       "Pickup picture $(name) is refused: the pickups' pictures are not built "
                       "yet",
                       kestrel::Record{{"name", name_}});
}

}  // namespace match3
