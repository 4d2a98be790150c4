/*
 * Looks up fossil rotations by id and steps between them by comparing addresses, so arguments must
 * point to the shared constants, not to equal values.
 */
#include "match3/level/fossil/FossilRotation.h"

#include <string>

#include "error/Error.h"
#include "match3/level/LevelErrors.h"

namespace match3 {
namespace {
// Next and Invert end in a plain return for the last case, so a null pointer would pass as that
// rotation if it were not rejected first.
void requireRotation(const FossilRotation* rotation) {
    if (!rotation)
        throw kestrel::Error("invalid rotation");
}
}  // namespace

const FossilRotation& FossilRotation::Find(const std::optional<std::string_view>& id) {
    if (id)
        for (const FossilRotation* r : All)
            if (r->id == *id)
                return *r;
    // A missing id and an unknown one fail alike; the missing one appears as "null" in the
    // message.
    throw LevelParseError("invalid_fossil_rotation",
                          "Invalid fossil rotation: " + (id ? std::string(*id) : "null"));
}

const FossilRotation& FossilRotation::Next(const FossilRotation* rotation) {
    requireRotation(rotation);
    if (rotation == &Base)
        return RotateLeft;
    if (rotation == &RotateLeft)
        return Rotate180;
    if (rotation == &Rotate180)
        return RotateRight;
    // Of the four constants only RotateRight gets here, which closes the cycle.
    return Base;
}

const FossilRotation& FossilRotation::Invert(const FossilRotation* rotation) {
    requireRotation(rotation);
    if (rotation == &Base)
        return Rotate180;
    if (rotation == &Rotate180)
        return Base;
    if (rotation == &RotateLeft)
        return RotateRight;
    return RotateLeft;
}

}  // namespace match3
