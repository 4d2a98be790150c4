/*
 * Ties a pooled holder to one effect by listening to it, so that whichever of the two ends first
 * cuts the link.
 */
#include "match3/game/field/object/SingularityObject.h"

#include "error/Error.h"
#include "match3/game/field/effect/SingularityEffect.h"
#include "utils/FreeList.h"

namespace match3 {

SingularityObject* SingularityObject::Make() {
    SingularityObject* holder = kestrel::FreeList<SingularityObject>::Shared().Take();
    holder->initializeFieldObject();
    holder->effect_ = nullptr;
    return holder;
}

void SingularityObject::setEffect(SingularityEffect& effect) {
    if (effect_)
        effect_->unlisten(*this);
    effect_ = &effect;
    effect.listen(*this);
}

void SingularityObject::onDisposed(FieldObject& object) {
    if (&object == effect_)
        effect_ = nullptr;
}

void SingularityObject::dispose() {
    if (!kestrel::FreeList<SingularityObject>::isLive(this))
        throw kestrel::Error("double free");
    // The pointer is cleared and the listening ended before the effect is told, so an effect that
    // disposes itself in onOwnerEnded does not call back into this holder.
    if (SingularityEffect* effect = effect_) {
        effect_ = nullptr;
        effect->unlisten(*this);
        effect->onOwnerEnded();
    }
    FieldObject::dispose();
    kestrel::FreeList<SingularityObject>::Shared().Give(this);
}

}  // namespace match3
