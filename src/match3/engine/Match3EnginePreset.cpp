/*
 * Turns a bonus mode into its id text and back; FindBonusMode compares against BonusModeId, so
 * each text stands only once.
 */
#include "match3/engine/Match3EnginePreset.h"

namespace match3 {

const char* BonusModeId(BonusMode mode) {
    return mode == BonusMode::Default ? "default" : "alternate";
}

std::optional<BonusMode> FindBonusMode(std::string_view id) {
    for (BonusMode mode : {BonusMode::Default, BonusMode::Alternate}) {
        if (id == BonusModeId(mode))
            return mode;
    }
    return std::nullopt;
}

}  // namespace match3
