#pragma once
// The road walk of a target scan: follows the walking character's road a few steps ahead,
// without moving it, and marks each road cell's evaluation with the food the character will
// have left on reaching it and, for cells it cannot pass, their order among such cells. The
// scoring then makes food worth hitting while the road ahead is longer than the food, and the
// first blocked road cell worth clearing.

#include <cstdint>

namespace match3 {

class Field;
struct MissileScanContext;

class MissileRoadWalk {
public:
    // The walk never records more road cells than this.
    static constexpr int32_t MaxWalkSteps = 16;

    // Needs every active cell evaluated; sets characterFood, characterPath and walks of the
    // context. Nothing without a road-walk goal or without a character on an active cell.
    // pendingFood: the food that locked missiles will bring.
    static void Walk(Field& field, MissileScanContext& context, int32_t pendingFood);
};

}  // namespace match3
