/*
 * Builds lightning effects, choosing by kind which pair of frame lists in the shared resources the
 * new effect plays.
 */
#include "match3/game/field/effect/LightningTemplate.h"

#include "match3/game/field/effect/LightningEffect.h"
#include "match3/game/field/resources/GameFieldResources.h"

namespace match3 {

kestrel::DisplayObjectRef LightningTemplate::createInstance() const {
    // Any kind other than Alternate gets the normal lists, while the effect still reports the kind
    // given.
    if (kind_ == Alternate)
        return kestrel::DisplayObject::Make<LightningEffect>(kind_, resources_.altlightning_0,
                                                             resources_.altlightning_1);
    return kestrel::DisplayObject::Make<LightningEffect>(kind_, resources_.lightning_0,
                                                         resources_.lightning_1);
}

}  // namespace match3
