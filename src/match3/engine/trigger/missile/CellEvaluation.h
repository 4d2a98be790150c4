#pragma once
// The evaluation of one cell as a missile target: its layers from the top (covers, chip,
// tiles), the block bits of the whole cell, the locks on it, its neighbour scores, its place
// on the walking character's road and on a diamond's way down, the flags its neighbours set
// on it, and the score made of it. Pooled; rebuilt at every scan. A reset keeps the layers it
// held for the layers of its next build, so that rebuilding a position costs no trip through
// the layers' pool.

#include <cstdint>

#include "match3/engine/trigger/missile/EvalScore.h"

namespace match3 {

class EngineCell;
class EvaluationStack;

class CellEvaluation {
public:
    static constexpr int32_t FlagHasNearbyOpenJamReceiver = 1;
    static constexpr int32_t FlagHasNearbyOpenEnergycubeReceiver = 2;
    static constexpr int32_t FlagHasOpenJam = 4;
    static constexpr int32_t FlagHasOpenEnergycube = 8;

    static constexpr int32_t DiamondStateNone = 0;
    static constexpr int32_t DiamondStateDirect = 1;
    static constexpr int32_t DiamondStateSomewhere = 2;

    static CellEvaluation* Make();
    // Resets it, gives its layers back to their pool and returns it to the pool.
    void dispose();
    void reset();

    // Appends the layer at the bottom.
    void addStack(EvaluationStack* layer);
    // Appends a layer as EvaluationStack::Make makes it, one kept from a reset when there is
    // one, and returns it.
    EvaluationStack* addLayer(int32_t levels, int32_t content, int32_t blocks);
    // Appends a layer that takes no hit, with the blocks, and returns it.
    EvaluationStack* addUnbreakableLayer(int32_t blocks);
    bool isBlocked(int32_t blockBits) const { return (blocks & blockBits) != 0; }
    bool hasFlag(int32_t flag) const { return (flags & flag) != 0; }
    // Each block bit stays only on the lowest layer that has it; the cell's blocks are the
    // union.
    void propagateBlocks();
    // Takes the levels the locks on the cell will already take off the top: top layers of
    // at most that many levels go, the first thicker one loses that many.
    void skipTargetedLevels();
    int32_t layerCount() const;

    EvaluationStack* topStack = nullptr;
    EvaluationStack* bottomStack = nullptr;
    int32_t flags = 0;
    int32_t selfNeighbourhood = 0;
    int32_t neighbourhood = 0;
    int32_t targetedCount = 0;
    int32_t roadBlockedOrder = -1;
    int32_t roadFoodReserve = -1;
    int32_t diamondState = DiamondStateNone;
    int32_t blocks = 0;
    EngineCell* cell = nullptr;
    EvalScore score;

private:
    void keep(EvaluationStack* layer);

    // The layers of earlier builds, linked by next, for addLayer.
    EvaluationStack* keptLayers_ = nullptr;
};

}  // namespace match3
