#include "match3/game/field/plate/FieldPlates.h"

namespace match3 {

PlateObject* FieldPlates::unmap(const Plate& plate) {
    auto found = objects_.find(&plate);
    if (found == objects_.end())
        return nullptr;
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
