/*
 * Raises the ducks' own error when the shared levelled Get is handed a level outside 0 to 8.
 */
#include "match3/level/cover/CoverTypeDucks.h"

#include <string>

#include "match3/level/LevelErrors.h"

namespace match3 {

void CoverTypeDucks::InvalidLevel(int32_t level) {
    throw LevelDataError("invalid_ducks_level", "invalid ducks level " + std::to_string(level));
}

}  // namespace match3
