/*
 * Raises the blooplet's own error when the shared levelled Get is handed a level outside 0 to 4.
 */
#include "match3/level/cover/CoverTypeBlooplet.h"

#include <string>

#include "match3/level/LevelErrors.h"

namespace match3 {

void CoverTypeBlooplet::InvalidLevel(int32_t level) {
    throw LevelDataError("invalid_blooplet_level",
                         "invalid blooplet level " + std::to_string(level));
}

}  // namespace match3
