#pragma once
// The check a wave passes before anything of it is stamped: every piece it would place is one
// the engine can make (the importer's own refusals, a drill's data, an ice cream's rolled
// balls on existing cells), every cell that would take a chip is at rest, every fossil box
// lies on existing cells, and every padlock can be made. What the
// engine has not built (subchips, the energy-cube mutator, unbuilt chip, tile and cover kinds)
// is refused by name. Content over a board position without a cell is skipped, as the
// stamping skips it. Every error names the wave.
//
// The board's cells are made once, when the engine starts, so everything but the at-rest
// test holds for the whole play: the engine runs that part on every wave of its level when
// it starts, and a wave that could never be stamped refuses the level before the first move
// instead of stopping the engine in the turn that stamps it.

#include <vector>

namespace match3 {

class EnginePadlock;
class Field;
class Wave;

class WaveCheck {
public:
    // Raises the first error found, having changed nothing; otherwise the wave's padlocks,
    // made in order, are appended to `padlocks` (the caller owns them).
    static void Run(Field& field, Wave& wave, std::vector<EnginePadlock*>& padlocks);
    // Everything of Run but the at-rest test, on a board whose cells are all made; nothing
    // is kept.
    static void CheckPieces(Field& field, Wave& wave);
};

}  // namespace match3
