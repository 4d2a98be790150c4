/*
 * Looks up a mode by its exact, case-sensitive id, scanning All in order.
 */
#include "match3/level/LevelMode.h"

namespace match3 {

const LevelMode* LevelMode::Find(std::string_view id) {
    for (const LevelMode* mode : All) {
        if (mode->id == id)
            return mode;
    }
    return nullptr;
}

}  // namespace match3
