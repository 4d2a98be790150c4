/*
 * Picks the registry preset that tests of alternate pieces share, by reference.
 */
#include "match3/engine/support/AlternatePreset.h"

#include "match3/engine/EnginePresetRegistry.h"

namespace match3::testing {

const Match3EnginePreset& alternatePiecesPreset() {
    return EnginePresetRegistry::OrbhavenNew;
}

}  // namespace match3::testing
