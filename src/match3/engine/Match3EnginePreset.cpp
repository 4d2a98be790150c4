#include "match3/engine/Match3EnginePreset.h"

namespace match3 {

const char* BonusModeId(BonusMode mode) {
    return mode == BonusMode::Default ? "default" : "alternate";
}

}  // namespace match3
