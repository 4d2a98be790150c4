#pragma once
// The alternate preset's settings without its refusal, for tests of the alternate pieces that
// are built already (the alternate mine, the alternate target search). A play of the real
// preset is refused at start until its other bonus chips exist.

#include "match3/engine/Match3EnginePreset.h"

namespace match3::testing {

const Match3EnginePreset& alternatePiecesPreset();

}  // namespace match3::testing
