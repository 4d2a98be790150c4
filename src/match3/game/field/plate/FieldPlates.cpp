/*
 * Groups the three plate networks, the border counts and a lookup from engine plate to shown
 * object. The lookup is keyed by the plate's address and does not own the objects, so removing an
 * entry destroys nothing.
 */
#include "match3/game/field/plate/FieldPlates.h"

#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"

namespace match3 {

FieldPlates::FieldPlates(GameField& field)
    : plateTiles(&field, SortLayer::Plate, field.resources.plateBlockerTiles),
      triplePlateTiles(&field, SortLayer::TriplePlate, field.resources.tripleBlockerTiles),
      plateSolidTiles(&field, SortLayer::SolidPlate, field.resources.plateSolidTiles),
      field_(field) {}

PlateObject* FieldPlates::unmap(const Plate& plate) {
    auto found = objects_.find(&plate);
    if (found == objects_.end())
        return nullptr;
    // The pointer is copied out before the erase invalidates the iterator; releasing the object is
    // left to the caller.
    PlateObject* object = found->second;
    objects_.erase(found);
    return object;
}

void FieldPlates::reset() {
    objects_.clear();
    borders.reset();
}

PlateObject* FieldPlates::objectOf(const Plate& plate) const {
    auto found = objects_.find(&plate);
    return found == objects_.end() ? nullptr : found->second;
}

}  // namespace match3
