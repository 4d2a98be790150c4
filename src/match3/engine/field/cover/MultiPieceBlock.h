#pragma once
// The pieces of a block cover (a 2x2 or 3x3 object with one piece per cell on the kind's own
// layer) find each other by position: the main piece lies at a fixed offset from every piece,
// and the block is walked row by row from the top, left to right, from the main piece's cell
// plus (lo, lo) to plus (1, 1). Missing cells and missing pieces are skipped.

#include <cstdint>
#include <vector>

namespace match3 {

class Cover;
class Field;

class MultiPieceBlock {
public:
    // The cover on the piece's layer in the cell (row - rowOffset, column - columnOffset) of
    // the piece's cell, active or not; none when the piece lies in no cell.
    static Cover* Main(Field& field, const Cover& piece, int32_t rowOffset, int32_t columnOffset);
    // Appends the pieces around the main piece in block order.
    static void Pieces(Field& field, const Cover& main, int32_t lo, std::vector<Cover*>& out);
    // Adds the tag to every piece (tag 0 is never recorded).
    static void TagAll(Field& field, const Cover& main, int32_t lo, int32_t tag);
    // The base destroy with the delay on every piece, in block order.
    static void DestroyAll(Field& field, const Cover& main, int32_t lo, int32_t delay);
};

}  // namespace match3
