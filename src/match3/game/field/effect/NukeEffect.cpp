#include "match3/game/field/effect/NukeEffect.h"

#include "data/Value.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

constexpr int Windup = 1;
constexpr int Explosion = 2;
constexpr int End = 4;

kestrel::FreeList<NukeEffect>& Pool() {
    return kestrel::FreeList<NukeEffect>::Shared();
}

}  // namespace

NukeEffect* NukeEffect::Make(FieldObject& source, const Color& color, const std::string& type) {
    NukeEffect* nuke = Pool().Take();
    nuke->initializeFieldObject();
    nuke->color_ = &color;
    nuke->type_ = type;
    nuke->started_ = 0;
    nuke->placeAtPosition(source.x(), source.y());
    return nuke;
}

void NukeEffect::phase(int bit, const char* id) {
    if (started_ & bit) {
        kestrel::Log.warning(LogSender, "The $(type) nuke's phase $(id) started again",
                             kestrel::Record{{"type", type_}, {"id", std::string(id)}});
        return;
    }
    started_ |= bit;
    runFXWithString(id, type_);
}

void NukeEffect::startWindup() {
    phase(Windup, "NukeWindup");
}

void NukeEffect::startExplosion() {
    phase(Explosion, "NukeExplosion");
}

void NukeEffect::startEnd() {
    phase(End, "NukeEnd");
}

bool NukeEffect::alive() const {
    return started_ != (Windup | Explosion | End) || !fxes().empty();
}

void NukeEffect::dispose() {
    if (!kestrel::FreeList<NukeEffect>::isLive(this))
        throw kestrel::Error("double free");
    FieldObject::dispose();
    type_.clear();
    color_ = nullptr;
    Pool().Give(this);
}

}  // namespace match3
