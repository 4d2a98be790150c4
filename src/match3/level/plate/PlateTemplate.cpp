/*
 * Ties a border to a shared kind that it refers to but does not own.
 */
#include "match3/level/plate/PlateTemplate.h"

#include "match3/level/LevelErrors.h"
#include "match3/level/plate/PlateRegistry.h"
#include "match3/level/plate/PlateType.h"

namespace match3 {

PlateTemplate* PlateTemplate::Make(const PlateType& type) {
    auto* t = new PlateTemplate();
    t->type = &type;
    return t;
}

PlateTemplate* PlateTemplate::Read(kestrel::IRead& read) {
    const PlateType* type = PlateRegistry::Read(read);
    // Null stands for a missing or unknown id. A bad triple blocker level has already raised
    // LevelParseError in the registry.
    if (!type)
        throw LevelDataError("invalid_plate_type", "Can't construct plate template with no type");
    return Make(*type);
}

void PlateTemplate::store(kestrel::IStore& store) const {
    type->store(store);
}

void PlateTemplate::dispose() {
    type = nullptr;
    delete this;
}

}  // namespace match3
