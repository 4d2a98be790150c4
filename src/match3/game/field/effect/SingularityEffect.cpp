#include "match3/game/field/effect/SingularityEffect.h"

#include "error/Error.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

template <class T>
void RequireLive(T* effect) {
    if (!kestrel::FreeList<T>::isLive(effect))
        throw kestrel::Error("double free");
}

}  // namespace

void SingularityEffect::initializeSingularityEffect(FieldObject& source, const Color* color) {
    initializeFieldObject();
    color_ = color;
    finished_ = false;
    ownerEnded_ = false;
    placeAtPosition(source.x(), source.y());
}

void SingularityEffect::startEffect() {
    runFX(std::string(kind()) + "EffectStart");
}

void SingularityEffect::startLink(FieldObject& chipObject) {
    runFXWithObject(std::string(kind()) + "EffectLink", chipObject);
}

void SingularityEffect::finishEffect() {
    if (finished_)
        return;
    finished_ = true;
    runFX(std::string(kind()) + "EffectFinish");
}

bool SingularityEffect::alive() const {
    return !(finished_ || ownerEnded_) || !fxes().empty();
}

OmniEffect* OmniEffect::Make(FieldObject& source, const SingularityTrigger&, const Color* color) {
    OmniEffect* effect = kestrel::FreeList<OmniEffect>::Shared().Take();
    effect->initializeSingularityEffect(source, color);
    return effect;
}

void OmniEffect::dispose() {
    RequireLive(this);
    FieldObject::dispose();
    kestrel::FreeList<OmniEffect>::Shared().Give(this);
}

TintEffect* TintEffect::Make(FieldObject& source, const SingularityTrigger&, const Color* color) {
    TintEffect* effect = kestrel::FreeList<TintEffect>::Shared().Take();
    effect->initializeSingularityEffect(source, color);
    return effect;
}

void TintEffect::dispose() {
    RequireLive(this);
    FieldObject::dispose();
    kestrel::FreeList<TintEffect>::Shared().Give(this);
}

}  // namespace match3
