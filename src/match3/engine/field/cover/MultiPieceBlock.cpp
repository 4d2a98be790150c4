/*
 * Finds the pieces of a block by looking up one layer in the cells around the main piece. Three of
 * the methods share one walk and differ in what they do at each piece; Main goes the other way,
 * from a piece to the main one.
 */
#include "match3/engine/field/cover/MultiPieceBlock.h"

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/tagging/Tagged.h"

namespace match3 {

namespace {

// A `lo` of 0 walks four cells and a `lo` of -1 walks nine. With the main piece at (4, 6) and `lo`
// 0, the order is (4, 6), (4, 7), (5, 6), (5, 7).
template <class Visit>
void forEachPiece(Field& field, const Cover& main, int32_t lo, Visit visit) {
    if (!main.cell)
        return;
    const int32_t layer = main.getLayer();
    for (int32_t dr = lo; dr <= 1; ++dr) {
        for (int32_t dc = lo; dc <= 1; ++dc) {
            EngineCell* cell = field.getAnyCell(main.cell->row + dr, main.cell->column + dc);
            if (!cell)
                continue;
            if (Cover* piece = cell->covers.find(layer))
                visit(*piece);
        }
    }
}

}  // namespace

Cover* MultiPieceBlock::Main(Field& field, const Cover& piece, int32_t rowOffset,
                             int32_t columnOffset) {
    if (!piece.cell)
        return nullptr;
    // A piece at (5, 7) with offsets 1 and 1 has its main piece at (4, 6).
    EngineCell* cell =
        field.getAnyCell(piece.cell->row - rowOffset, piece.cell->column - columnOffset);
    return cell ? cell->covers.find(piece.getLayer()) : nullptr;
}

void MultiPieceBlock::Pieces(Field& field, const Cover& main, int32_t lo,
                             std::vector<Cover*>& out) {
    forEachPiece(field, main, lo, [&out](Cover& piece) { out.push_back(&piece); });
}

void MultiPieceBlock::TagAll(Field& field, const Cover& main, int32_t lo, int32_t tag) {
    forEachPiece(field, main, lo,
                 [tag](Cover& piece) { piece.tagged = Tagged::Add(piece.tagged, tag); });
}

void MultiPieceBlock::DestroyAll(Field& field, const Cover& main, int32_t lo, int32_t delay) {
    forEachPiece(field, main, lo, [&field, delay](Cover& piece) { piece.destroy(field, delay); });
}

}  // namespace match3
