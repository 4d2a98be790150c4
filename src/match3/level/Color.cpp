/*
 * Maps numbers to the shared colour objects, raising an error or returning nullptr when nothing
 * matches.
 */
#include "match3/level/Color.h"

#include <string>

#include "match3/level/LevelErrors.h"

namespace match3 {

const Color& Color::Exact(int32_t i) {
    if (i < 0 || i >= COLORS_EXACT_COUNT) {
        throw LevelDataError("invalid_color_index",
                             "color index '" + std::to_string(i) + "' is out of bounds");
    }
    return *Exacts[static_cast<size_t>(i)];
}

const Color& Color::Parse(int32_t id) {
    if (id == Colorless.id)
        return Colorless;
    if (id == ColorSuperID)
        return Super;
    // Ids of exact colours start at 1 and Exacts at 0, so id 6 becomes Exacts[5], yellow.
    if (id >= 1 && id <= COLORS_EXACT_COUNT)
        return Exact(id - 1);
    throw LevelDataError("invalid_color_index",
                         "color index '" + std::to_string(id) + "' is invalid");
}

// Accepts the same ids as Parse, but reports an unknown one with nullptr instead of an error.
const Color* Color::ByID(int32_t id) {
    for (const Color* color : ALL) {
        if (color->id == id)
            return color;
    }
    return nullptr;
}

}  // namespace match3
