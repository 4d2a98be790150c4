/*
 * Raises the cage's error for a level outside 0 to 5, as a kestrel::Error.
 */
#include "match3/level/cover/CoverTypeCage.h"

#include <string>

#include "error/Error.h"

namespace match3 {

void CoverTypeCage::InvalidLevel(int32_t level) {
    throw kestrel::Error("invalid cage level " + std::to_string(level));
}

}  // namespace match3
