/*
 * Reads a bush from its stored level and raises its own error for a bad one.
 */
#include "match3/level/cover/CoverTypeBush.h"

#include <string>

#include "match3/level/LevelErrors.h"
#include "serialize/IRead.h"

namespace match3 {

void CoverTypeBush::InvalidLevel(int32_t level) {
    throw LevelDataError("invalid_bush_level", "invalid bush level " + std::to_string(level));
}

// The range check is left to Get.
const CoverTypeBush& CoverTypeBush::Read(kestrel::IRead& read) {
    return Get(read.readInt("level", 0));
}

}  // namespace match3
