#pragma once
// A pooled field object held across time by the object that made it: the object and its pool
// generation when the handle was made; get() answers null once the object went back to its
// pool (and maybe out again for another use).

#include <cstdint>

#include "match3/game/field/effect/EffectObject.h"
#include "utils/FreeList.h"

namespace match3 {

template <class T>
class PooledHandle {
public:
    PooledHandle() = default;
    explicit PooledHandle(T* object)
        : object_(object), generation_(object ? Pool::generationOf(object) : 0) {}

    T* get() const {
        return object_ && Pool::isLive(object_) && Pool::generationOf(object_) == generation_
                   ? object_
                   : nullptr;
    }
    void reset() { *this = PooledHandle(); }

private:
    using Pool = kestrel::FreeList<T>;

    T* object_ = nullptr;
    uint32_t generation_ = 0;
};

using EffectHandle = PooledHandle<EffectObject>;

}  // namespace match3
