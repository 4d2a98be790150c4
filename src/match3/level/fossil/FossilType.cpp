/*
 * Finds fossil sizes by id and computes the rectangle a size covers under each rotation, with the
 * anchor always at one of its corners. The minimum offsets are chosen per rotation, and the
 * maximum ones add the turned height or width to them.
 */
#include "match3/level/fossil/FossilType.h"

#include <string>

#include "error/Error.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/fossil/FossilRotation.h"

namespace match3 {
namespace {
const FossilRotation& require(const FossilRotation* rotation) {
    if (!rotation)
        throw kestrel::Error("invalid rotation");
    return *rotation;
}

// In these two rotations rows and columns trade places, so the height comes from columns and the
// width from rows.
bool turnsSideways(const FossilRotation& r) {
    return &r == &FossilRotation::RotateLeft || &r == &FossilRotation::RotateRight;
}
}  // namespace

const FossilType& FossilType::Find(const std::optional<std::string_view>& id) {
    if (id)
        for (const FossilType* t : All)
            if (t->id == *id)
                return *t;
    throw LevelParseError("fossil_not_found",
                          "Fossil with id=" + (id ? std::string(*id) : "null") + " not found");
}

int32_t FossilType::getMinRow(const FossilRotation* rotation) const {
    const FossilRotation& r = require(rotation);
    // For the 4x2 size the lowest row offset is -1 when turned left, -3 at a half turn and 0
    // otherwise.
    if (&r == &FossilRotation::RotateLeft)
        return -(columns - 1);
    if (&r == &FossilRotation::Rotate180)
        return -(rows - 1);
    return 0;
}

int32_t FossilType::getMinColumn(const FossilRotation* rotation) const {
    const FossilRotation& r = require(rotation);
    if (&r == &FossilRotation::Rotate180)
        return -(columns - 1);
    if (&r == &FossilRotation::RotateRight)
        return -(rows - 1);
    return 0;
}

int32_t FossilType::getMaxRow(const FossilRotation* rotation) const {
    const FossilRotation& r = require(rotation);
    // The bound is inclusive, hence the extent less one: a 4x2 fossil turned right spans rows 0 to
    // 1 and columns -3 to 0.
    return getMinRow(rotation) + (turnsSideways(r) ? columns - 1 : rows - 1);
}

int32_t FossilType::getMaxColumn(const FossilRotation* rotation) const {
    const FossilRotation& r = require(rotation);
    return getMinColumn(rotation) + (turnsSideways(r) ? rows - 1 : columns - 1);
}

}  // namespace match3
