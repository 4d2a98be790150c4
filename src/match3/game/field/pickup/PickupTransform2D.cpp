/*
 * Finds the picture a pickup flies by asking the bound pickup on each call.
 */
#include "match3/game/field/pickup/PickupTransform2D.h"

#include "match3/game/field/pickup/PickupInstance.h"

namespace match3 {

kestrel::DisplayObject* PickupTransform2D::ownerView() const {
    return pickup_ ? pickup_->picture() : nullptr;
}

}  // namespace match3
