/*
 * Ids match exactly, case included; callers get a constant's own address, or null.
 */
#include "match3/level/Direction.h"

namespace match3 {

const Direction* Direction::Find(std::string_view id) {
    if (id == Horizontal.id)
        return &Horizontal;
    if (id == Vertical.id)
        return &Vertical;
    return nullptr;
}

}  // namespace match3
