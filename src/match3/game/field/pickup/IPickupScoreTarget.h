#pragma once
// What a score pickup flies to: it takes the carried score on arrival.

#include <cstdint>

namespace kestrel {
class DisplayObject;
}

namespace match3 {

class PickupInstance;

class IPickupScoreTarget {
public:
    virtual ~IPickupScoreTarget() = default;
    // A flight arrived carrying `score`; `pickup` is null for a score applied without one.
    virtual void addScoreFromPickup(PickupInstance* pickup, int32_t score) = 0;
    // The display object the flight aims at; null where the target has none.
    virtual kestrel::DisplayObject* getPickupTarget() { return nullptr; }
};

}  // namespace match3
