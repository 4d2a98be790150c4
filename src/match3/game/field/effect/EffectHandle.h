#pragma once
// An effect object held across time by the object that made it: the object and its pool
// generation when the handle was made; get() answers null once the object went back to its
// pool (and maybe out again for another effect).

#include <cstdint>

#include "match3/game/field/effect/EffectObject.h"
#include "utils/FreeList.h"

namespace match3 {

class EffectHandle {
public:
    EffectHandle() = default;
    explicit EffectHandle(EffectObject* effect)
        : effect_(effect), generation_(effect ? Pool::generationOf(effect) : 0) {}

    EffectObject* get() const {
        return effect_ && Pool::isLive(effect_) && Pool::generationOf(effect_) == generation_
                   ? effect_
                   : nullptr;
    }
    void reset() { *this = EffectHandle(); }

private:
    using Pool = kestrel::FreeList<EffectObject>;

    EffectObject* effect_ = nullptr;
    uint32_t generation_ = 0;
};

}  // namespace match3
