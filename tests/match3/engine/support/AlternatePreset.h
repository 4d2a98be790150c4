#pragma once
// The alternate preset, for tests of the alternate pieces and of the alternate target search.

#include "match3/engine/Match3EnginePreset.h"

namespace match3::testing {

const Match3EnginePreset& alternatePiecesPreset();

}  // namespace match3::testing
