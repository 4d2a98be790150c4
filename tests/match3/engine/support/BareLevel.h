#pragma once
// A level without cells that an engine can start on: mode "tasks" (no goal of its own) and a
// one-cell "Start" zone, which keeps the frame of the empty board valid. Rigs that build their
// cells straight into the field start the engine on it.

#include <memory>

#include "match3/level/Level.h"

namespace match3::testing {

std::unique_ptr<Level> makeBareLevel();

}  // namespace match3::testing
