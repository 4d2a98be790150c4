#pragma once
// Small boards for engine tests, built from an ASCII description straight into a live field:
// cells, holes, chips, portals, generators and gravity, without the level importer (generator
// nodes come from the initialiser, as a level makes them).
//
// The grid comes first, one character per cell, rows from the top; blanks between the
// characters are ignored:
//   .        an empty cell              #   a blocked cell
//   -        a hole (no cell)           ~   a fall-through cell (no engine cell)
//   a to f   a cell with a chip of engine colour slot 0 to 5
//   x        a cell with a chip without colour
// Directive lines follow, one per line, positions as row,column:
//   gen R,C SIDE [edgeonly] [liquidonly] [w=W0,...,W5]  a generator on a side of a cell, made
//                                          by the initialiser's rule: without w, 1 for each
//                                          level colour; with w, the weights of the six
//                                          exact colours and 0 for the rest
//   portal R,C SIDE > R,C SIDE [belt]      a level portal link
//   border R,C SIDE GRAVITY                the border on the bottom or right side of R,C:
//                                          GRAVITY none, up, down, left or right
//   corner R,C BITS                        the corner filed under R,C with those gravity bits
//   dir R,C SIDE                           the direction of a fall-through cell
//   frame R0,C0 R1,C1                      the active frame (default: every row and column)
//   plate R,C SIDE                         a plate on the border at that side of R,C
// Lines starting with '/' are comments. Unknown text raises std::invalid_argument.
//
// The level has the six exact colours. The board owns an engine over the real field with the play
// constants, a recording listener and the level instance; the graph is built with the engine's
// gravity rules once the cells exist. Turn start, flow passes and simulate are left to the test.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/level/LevelInstance.h"

namespace match3 {
class EngineConstants;
class Side;
}  // namespace match3

namespace match3::testing {

class AsciiBoard {
public:
    // Makes the chip for a grid character ('a' to 'f' and 'x'); the slot is -1 for 'x'.
    using ChipFactory = std::function<Chip*(Field& field, EngineCell& cell, int32_t slot)>;
    // Regular chips with the engine colour of the slot (the default).
    static ChipFactory RegularChips();
    // FakeChips with the engine colour of the slot.
    static ChipFactory FakeChips();

    // The engine plays the preset, Ambermoor when none is given.
    explicit AsciiBoard(std::string_view text, int32_t seed = 7, ChipFactory chips = RegularChips(),
                        const Match3EnginePreset* preset = nullptr);
    AsciiBoard(const AsciiBoard&) = delete;
    AsciiBoard& operator=(const AsciiBoard&) = delete;
    ~AsciiBoard();

    // Drops the hits still queued for match groups (and disposes a group cut off before its
    // hit was queued), so that the groups release their cells while the cells are live.
    void releasePendingMatches();

    EngineCell* cell(int32_t row, int32_t column) const { return field.getAnyCell(row, column); }
    // One line per edge, cells in creation order, each cell's outgoing list in list order,
    // then the generator edges (no source) in creation order of their targets:
    // "weak 1,1>2,0 leftbottom>righttop order 10", with " portal N" when it is a portal edge
    // and " gen" when a producer is attached.
    std::string dumpEdges() const;
    // The grid of incoming chips: '.' empty, slot letter, 'x' colourless, '#' blocked, '-' no
    // cell.
    std::string dumpChips() const;

    static const Side& ParseSide(std::string_view id);

    RecordingListener listener;
    Match3Engine engine;
    LevelInstance instance;
    Field& field;
    int32_t rows = 0;
    int32_t columns = 0;
};

}  // namespace match3::testing
