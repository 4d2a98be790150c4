#pragma once
// Builds the evaluation of a cell for one missile hit, layer by layer from the top (covers,
// chip, tiles), with the cell-wide marks: locks, neighbourhood, diamond reach, nearby
// receivers and open jam or energy cubes. Also prepares the marks that span cells before the
// cells are evaluated: the fossil scan and the diamond reach.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/trigger/missile/CellEvaluation.h"

namespace match3 {

class Field;
class Fossil;
class MissileDistance;
class MissileLockQueries;
struct MissileScanContext;

class MissileCellEvaluator {
public:
    static constexpr int32_t DIAMOND_STRONG = 10;

    MissileCellEvaluator(MissileLockQueries& queries, MissileScanContext& context,
                         MissileDistance& neighbourScore);
    MissileCellEvaluator(const MissileCellEvaluator&) = delete;
    MissileCellEvaluator& operator=(const MissileCellEvaluator&) = delete;

    // Once per fossil and scan: whether it reaches outside the active frame, and the levels
    // still hiding it.
    void scanFossil(Fossil& fossil);
    void computeDiamondPaths();
    // Whether a counted diamond is in the cell or would fall into it.
    bool hasDiamond(EngineCell* cell);
    bool hasIncomingDiamond(EngineCell* cell);
    int32_t getNeighbourScore(int32_t row, int32_t column) const;
    // The best neighbour score over the garden group the cell belongs to.
    int32_t evaluateNeighboursGarden(EngineCell& cell, const void* group);
    // The neighbour score is the field's value at the cell's position, which the scan reads
    // as it meets the cell.
    void evaluateCellContent(EngineCell& cell, CellEvaluation& evaluation, int32_t neighbourScore);
    // Nothing on the cell, arriving in it or under it, and no diamond's way down through it:
    // the cells evaluateBareCell takes.
    static bool IsBare(const EngineCell& cell) {
        const SubchipCell* node = cell.subchipCell;
        return !cell.covers.top && !cell.incomingChip && !cell.tiles.top &&
               cell.diamondReachType == 0 && !(node && node->incoming);
    }
    // The evaluation of a cell that IsBare takes, as evaluateCellContent makes it, from the
    // cell's lock count and neighbour score. A drained board is mostly bare cells, and every
    // search evaluates each of them: without a cover the cell is not overtargeted and meets no
    // garden, and without covers, chip, tiles, subchip or diamond reach the steps of
    // evaluateCellContent add no layer, flag or diamond state, so the cell keeps no layer,
    // blocks 0 and its own neighbour score.
    static void EvaluateBareCell(EngineCell& cell, CellEvaluation& evaluation, int32_t targeted,
                                 int32_t neighbourScore) {
        evaluation.cell = &cell;
        evaluation.targetedCount = targeted;
        evaluation.neighbourhood = neighbourScore;
    }

private:
    Field& field() const;
    // Whether a cell passes a diamond on to the cells below: nothing to hit in it (or a
    // lock on it) and nothing above its chip.
    bool passesDiamond(EngineCell& cell) const;
    bool isDiamondSource(EngineCell& cell) const;
    // The upward walk behind hasDiamond; from the cell itself, or only from its feeders.
    bool searchDiamond(EngineCell& start, bool includeStart);
    size_t frameIndex(const EngineCell& cell) const;
    void markDiamondReach(EngineCell& cell);
    void evaluateCovers(EngineCell& cell, CellEvaluation& evaluation, const void*& garden);
    void evaluateChip(EngineCell& cell, CellEvaluation& evaluation);
    // The chip's layer, its questions asked through the chip's type as far as it is known.
    template <class ChipType>
    void evaluateChipOf(ChipType& chip, CellEvaluation& evaluation);
    void evaluateTiles(EngineCell& cell, CellEvaluation& evaluation);

    MissileLockQueries& queries_;
    MissileScanContext& context_;
    MissileDistance& neighbourScore_;
    // Scratch of the walks over cells, kept between scans.
    std::vector<EngineCell*> cells_;
    std::vector<uint32_t> visited_;
    uint32_t visitEpoch_ = 0;
    // Whether a diamond's reach was ever marked on a cell of the field. Only this marks one
    // and a cell is made without, so until then every cell reads none.
    bool reachMarked_ = false;
};

}  // namespace match3
