#pragma once
// Where a hit marks a chain of pieces (a snake, a dog's sausage chain): the piece nearest to
// the hit's origin, the sides the hit came from, whether the chain goes on at such a side, and
// the marker's turn. Ties between pieces are broken by the platform's random source.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "match3/engine/field/EngineCell.h"
#include "platform/Platform.h"

namespace match3 {

// Beyond this squared cell distance a piece is never taken as the nearest.
inline constexpr int32_t FarthestHitPiece = 100000;

// The steps from the target towards the hit's origin, kept only along the longer axis (both on
// a diagonal), each as its sign.
inline void HitSteps(const EngineCell& origin, const EngineCell& target, int32_t& rowStep,
                     int32_t& columnStep) {
    rowStep = origin.row - target.row;
    columnStep = origin.column - target.column;
    if (std::abs(rowStep) > std::abs(columnStep))
        columnStep = 0;
    else if (std::abs(rowStep) < std::abs(columnStep))
        rowStep = 0;
    rowStep = (rowStep > 0) - (rowStep < 0);
    columnStep = (columnStep > 0) - (columnStep < 0);
}

// Degrees: a hit from above is 0, from the right 90, from below 180, from the left 270.
inline double HitMarkerAngle(int32_t rowStep, int32_t columnStep) {
    return std::atan2(static_cast<double>(rowStep), static_cast<double>(columnStep)) * 180 /
               std::numbers::pi +
           90;
}

// The piece in a cell at the least squared cell distance from the origin; the k-th piece of a
// tie replaces the chosen one with chance 1/k, so each of the tie ends up chosen with equal
// chance. Null when no piece lies in a cell.
template <class Piece>
Piece* ClosestHitPiece(const std::vector<Piece*>& pieces, const EngineCell& origin) {
    kestrel::platform::IRandomSource& random = kestrel::platform::Platform::random();
    int32_t best = FarthestHitPiece;
    int32_t ties = 0;
    Piece* chosen = nullptr;
    for (Piece* piece : pieces) {
        if (!piece || !piece->cell)
            continue;
        const int32_t dr = origin.row - piece->cell->row;
        const int32_t dc = origin.column - piece->cell->column;
        const int32_t d = dr * dr + dc * dc;
        if (d < best) {
            best = d;
            ties = 0;
        }
        if (d == best) {
            ++ties;
            if (random.uniform() * ties <= 1)
                chosen = piece;
        }
    }
    return chosen;
}

// Whether a piece of the chain lies one step from the piece (false for a piece not in a cell).
template <class Piece>
bool HasHitPieceInDirection(const std::vector<Piece*>& pieces, const Piece& piece, int32_t rowStep,
                            int32_t columnStep) {
    if (!piece.cell)
        return false;
    for (const Piece* other : pieces)
        if (other && other->cell && other->cell->row == piece.cell->row + rowStep &&
            other->cell->column == piece.cell->column + columnStep)
            return true;
    return false;
}

}  // namespace match3
