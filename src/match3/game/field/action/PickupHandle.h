#pragma once
// A score pickup held across time by an action: the pickup and its pool generation when the
// handle was made; get() answers null once the pickup went back to its pool (and maybe out
// again for another flight).

#include <cstdint>

#include "match3/game/field/pickup/PickupInstance.h"
#include "utils/FreeList.h"

namespace match3 {

class PickupHandle {
public:
    PickupHandle() = default;
    explicit PickupHandle(PickupInstance* pickup)
        : pickup_(pickup), generation_(pickup ? Pool::generationOf(pickup) : 0) {}

    PickupInstance* get() const {
        return pickup_ && Pool::generationOf(pickup_) == generation_ ? pickup_ : nullptr;
    }

private:
    using Pool = kestrel::FreeList<PickupInstance>;

    PickupInstance* pickup_ = nullptr;
    uint32_t generation_ = 0;
};

}  // namespace match3
