#pragma once
// Levels for rigs that start an engine. A level without cells that an engine can start on:
// mode "tasks" (no goal of its own) and a one-cell "Start" zone, which keeps the frame of the
// empty board valid; rigs that build their cells straight into the field start the engine on
// it.

#include <initializer_list>
#include <memory>
#include <string_view>

#include "match3/level/Level.h"

namespace match3::testing {

std::unique_ptr<Level> makeBareLevel();

// A level from rows of '.' (a cell), '#' (blocked), '~' (fall-through) and '-' (none), blanks
// between them ignored, under the default downward gravity: the six exact colours, the mode
// "tasks" and 3 moves.
std::unique_ptr<Level> makeRowsLevel(std::initializer_list<std::string_view> rows);

}  // namespace match3::testing
