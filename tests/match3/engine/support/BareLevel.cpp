#include "match3/engine/support/BareLevel.h"

#include "match3/level/LevelMode.h"
#include "match3/level/Zone.h"

namespace match3::testing {

std::unique_ptr<Level> makeBareLevel() {
    auto level = std::make_unique<Level>();
    level->info.mode = &LevelMode::Tasks;
    level->appendZone(Zone::Make("Start", 0, 0, 0, 0));
    return level;
}

}  // namespace match3::testing
