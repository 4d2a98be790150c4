#pragma once
// The field object of one engine padlock: its cloud over its cells, with the icon of its
// current task in the middle of the cloud's largest open stretch; the cloud breaks up cell by
// cell from the farthest cells towards the icon when the padlock unlocks, and builds up from
// the icon outward when a wave brings the padlock.
//
// Built so far: where the icon goes (the side K of the largest square of padlock cells and
// the best of the K x K, K+1 x K and K x K+1 candidates around each such square) and the
// order and timing of the cell sequences.
// Not built yet: the object itself on the field (its cloud view over the tile renderer, the
// task icon, the pickups into it, the active look, the sequences' effects) and the padlock
// renderer that keeps the objects in step with the engine; engine padlocks still show nothing
// on the board.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace match3 {

class Sequence;

class PadlockObject {
public:
    static constexpr int32_t STATE_APPEAR = 0;
    static constexpr int32_t STATE_STAY = 1;
    static constexpr int32_t STATE_DISAPPEAR = 2;
    static constexpr int32_t STATE_DESTROYED = 3;

    struct Cell {
        int32_t row = 0;
        int32_t column = 0;
    };
    // The icon's centre in cells (row, column; halves where a candidate is one cell longer)
    // and the side of the largest square; iconArea 0 (no cells) shows no icon.
    struct IconLocation {
        double row = 0;
        double column = 0;
        int32_t iconArea = 0;
    };

    // Over all cells of the padlock, loaded or not; linear in the cells of its bounding frame
    // for the squares, plus the perimeter of each candidate.
    static IconLocation PlaceIcon(const std::vector<Cell>& cells);
    // The icon's scale: 1 over a square of more than one cell, else 0.75.
    static double IconScale(int32_t iconArea) { return iconArea > 1 ? 1.0 : 0.75; }
    // The cells' positions in the order of a sequence: by squared distance of (column, row) ×
    // cellSize from the centre, nearest first (appearing) or farthest first (disappearing),
    // cells at equal distance in list order.
    static std::vector<size_t> SequenceOrder(const std::vector<Cell>& cells,
                                             const IconLocation& icon, double cellSize,
                                             bool farthestFirst);
    // The seconds between the steps of a sequence of n cells: sample i of the unlock
    // sequence (ticks) over 10000, for i from 0.
    static std::vector<double> StepTimes(const Sequence& unlock, size_t n);
    // Their sum: how long an appearing or wave-removed cloud takes.
    static double SequenceLength(const Sequence& unlock, size_t n);

    // The action of a "#tile" tag from the padlock's effects: "add:<spiral index>" adds a
    // tile request, any other verb withdraws one. An action that is not a verb, a colon and
    // an integer comes from a script mid-frame: it is ignored with a warning naming it
    // (sender "padlock"), never raised.
    struct TileAction {
        bool add = false;
        int32_t spiralIndex = 0;
    };
    static std::optional<TileAction> ParseTileAction(const std::string& action);
};

}  // namespace match3
