#pragma once
// What one scan of the board prepares before it evaluates the cells, and what the
// evaluation and the scoring read back: the hit, the goal levels of the task ids the rules
// look at, the aquarium limit, bank presence, the character's road, and one evaluation per
// position of the active frame.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "match3/engine/field/EngineCell.h"

namespace match3 {

class CellEvaluation;
class Fossil;
class HitSource;
class IGoalCounter;

struct MissileScanContext {
    // The evaluation of an active cell in this scan, none for any other cell. Asked for
    // every cell of every scan and hit area, so it is inline.
    CellEvaluation* getCellEvaluation(const EngineCell* cell) const {
        if (!cell || !cell->active)
            return nullptr;
        const int64_t r = static_cast<int64_t>(cell->row) - rowBase;
        const int64_t c = static_cast<int64_t>(cell->column) - colBase;
        if (r < 0 || r >= rows || c < 0 || c >= cols)
            return nullptr;
        const size_t index = static_cast<size_t>(r * cols + c);
        return index < evaluations.size() ? evaluations[index] : nullptr;
    }
    // Puts the flag on the evaluations of the four primary neighbours that are active cells,
    // and lists them in flagged.
    void setEvaluationFlagForNeighbors(const EngineCell& cell, int32_t flag);
    bool hasNeighborEvaluationFlag(const EngineCell& cell, int32_t flag) const;

    const HitSource* hitSource = nullptr;
    IGoalCounter* goalCounter = nullptr;
    IGoalCounter* goalCounterPrimary = nullptr;

    int32_t roadWalkGoalLevel = 0;
    int32_t jamRecieverGoalLevel = 0;
    int32_t energycubeReceiverGoalLevel = 0;
    int32_t coinGoalLevel = 0;
    int32_t fossilGoalLevel = 0;
    int32_t diamondGoalLevel = 0;
    int32_t jamRelatedGoalLevel = 0;
    int32_t energycubeRelatedGoalLevel = 0;
    int32_t aquariumGoalLevel = 0;
    int32_t liquidGoalLevel = 0;
    int32_t maxAquariumHits = 0;
    bool hasAcceptingBank = false;
    int32_t characterFood = 0;
    int32_t characterPath = 0;

    int32_t rowBase = 0;
    int32_t colBase = 0;
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<CellEvaluation*> evaluations;
    std::vector<EngineCell*> walks;
    std::vector<int32_t> neighbourScores;
    std::vector<Fossil*> scannedFossils;
    // The evaluations a neighbour put a flag on in this scan.
    std::vector<CellEvaluation*> flagged;
};

}  // namespace match3
