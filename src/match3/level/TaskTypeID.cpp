/*
 * Scans the alias pairs for an exact match, so "clam" gives "pearl" and "pearl" gives nullopt.
 */
#include "match3/level/TaskTypeID.h"

namespace match3 {

std::optional<std::string_view> TaskTypeID::ResolveAltName(std::string_view alias) {
    for (const AltName& entry : AltNames) {
        if (entry.alias == alias)
            return entry.id;
    }
    return std::nullopt;
}

}  // namespace match3
