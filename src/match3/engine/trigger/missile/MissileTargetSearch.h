#pragma once
// The search side of the missile launcher: scans every active cell for one hit (evaluates
// and scores it), scores the hit area of each missile type around every cell, and picks the
// best, equal ones drawn with the engine's generator. The bots use the scan alone: they
// scan, read the evaluations' scores and clear the scan.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "match3/engine/trigger/missile/DistanceData.h"
#include "match3/engine/trigger/missile/EvalScore.h"
#include "match3/engine/trigger/missile/EvalScoreBuilder.h"
#include "match3/engine/trigger/missile/MissileCellEvaluator.h"
#include "match3/engine/trigger/missile/MissileDistance.h"
#include "match3/engine/trigger/missile/MissileLockQueries.h"
#include "match3/engine/trigger/missile/MissileScanContext.h"
#include "match3/engine/trigger/missile/MissileTarget.h"
#include "match3/engine/trigger/missile/MissileTargetScorer.h"
#include "match3/engine/trigger/missile/ScoreTuple.h"

namespace match3 {

class CellEvaluation;
class Chip;
class Cover;
class EngineCell;
class Field;
class HitSource;
class MissileLockState;

class MissileTargetSearch {
public:
    static constexpr int32_t TYPE_NORMAL = 0;
    static constexpr int32_t TYPE_ALT_NORMAL = 1;
    static constexpr int32_t TYPE_ALT_LINE_H = 2;
    static constexpr int32_t TYPE_ALT_LINE_V = 3;
    static constexpr int32_t TYPE_ALT_BOMB = 4;

    MissileTargetSearch(Field& field, const MissileLockState& locks);
    ~MissileTargetSearch();
    MissileTargetSearch(const MissileTargetSearch&) = delete;
    MissileTargetSearch& operator=(const MissileTargetSearch&) = delete;

    // The best target for the hit and missile type, or none; with a previous target only one
    // whose own score has a strictly higher tag than the previous target's. A previous
    // target that is no longer an active cell has no score to beat: the search then chooses
    // afresh. The answer stays valid until the next search.
    const MissileTarget* findTargetForSource(const HitSource& hitSource, int32_t type,
                                             EngineCell* prevTarget);
    // Evaluates and scores every active cell for the hit with the builder; the evaluations
    // stay until clearScan.
    void scanTargetForSource(const HitSource& hitSource, EvalScoreBuilder& builder);
    // The evaluation of an active cell in the current scan, none for any other cell.
    CellEvaluation* getCellEvaluation(const EngineCell* cell) const {
        return context_.getCellEvaluation(cell);
    }
    void clearScan();

    // What the last search left for booking a lock on its answer.
    const HitSource* hitSource() const { return hitSource_; }
    int32_t roadWalkGoalLevel = 0;
    int32_t getChipBlockLevel(EngineCell& cell) const { return queries_.getChipBlockLevel(cell); }
    int32_t getTileBlockLevel(EngineCell& cell, int32_t tileLayer) const {
        return queries_.getTileBlockLevel(cell, tileLayer);
    }
    int32_t estimateTargeted(const EngineCell* cell) const {
        return queries_.estimateTargeted(cell);
    }

    // 2 with an incomplete level goal of the task id, 1 with a padlock or drill task of it,
    // else 0.
    int32_t getGoalLevel(std::string_view taskId) const;
    // The values of the current scan, and the parts that compute them.
    const MissileScanContext& context() const { return context_; }
    MissileLockQueries& queries() { return queries_; }
    MissileCellEvaluator& evaluator() { return evaluator_; }
    // The builder of the missiles' own searches.
    EvalScoreBuilder& scoreBuilder() { return builder_; }
    int32_t queryDistanceToJam(int32_t row, int32_t column) {
        return distanceToJam_.query(row, column);
    }

    // The hit area of the missile type around the cell, from the current scan.
    void buildTupleForType(int32_t type, EngineCell& centre, ScoreTuple& tuple) const;
    // Positive when a is the better hit area.
    static int32_t compareTuples(const ScoreTuple& a, const ScoreTuple& b);

    // A test switch: with it on, every search also does afresh the work it takes over from
    // what it kept (an earlier cell of the scan or an earlier search) or skips (a plain chip's
    // evaluation) and counts each answer that differs. Off in play.
    struct KeptWorkCheck {
        bool enabled = false;
        int64_t checks = 0;
        int64_t mismatches = 0;
    };
    static KeptWorkCheck keptWorkCheck;

private:
    enum class Shape { Single, Bomb, LineH, LineV };
    // What a search found: a cell, a chip or a cover in it.
    struct Found {
        EngineCell* cell = nullptr;
        Chip* chip = nullptr;
        Cover* cover = nullptr;
    };

    // Every active cell lies in the frame, whose every position has its evaluation: a cell's
    // evaluation is the one at its position.
    size_t positionOf(const EngineCell& cell) const {
        const MissileScanContext& x = context_;
        return static_cast<size_t>(cell.row - x.rowBase) * static_cast<size_t>(x.cols) +
               static_cast<size_t>(cell.column - x.colBase);
    }
    CellEvaluation* evaluationOf(const EngineCell& cell) const {
        return context_.evaluations[positionOf(cell)];
    }
    static Shape shapeOf(int32_t type);
    // The scan; with leavePlainChips, the cells HoldsPlainChipAlone takes are known but left
    // unevaluated, unless a road goal or a rule scoring every cell needs them.
    void scan(const HitSource& hitSource, EvalScoreBuilder& builder, bool leavePlainChips);
    // A normal chip alone in its cell: no covers, tiles, subchip, fossil or diamond's reach.
    static bool HoldsPlainChipAlone(const EngineCell& cell);
    // Evaluates and scores a cell the scan left, as the scan would have.
    void evaluateLeftCell(CellEvaluation& evaluation);
    // Scores a cell the scan left, alone from its chip when that is no goal; false, leaving it
    // unscored, when it surely scores below the best.
    bool scoreLeftCell(CellEvaluation& evaluation, const EvalScore* best);
    // The cell's evaluation, evaluated.
    CellEvaluation* evaluatedCell(const EngineCell* cell);
    int32_t findMaxAquariumHits() const;
    EngineCell* findBestTarget(Shape shape);
    Found findDirectTarget();
    void buildTuple(Shape shape, EngineCell& centre, ScoreTuple& tuple) const;
    void visitAt(ScoreTuple& tuple, int64_t row, int64_t column, const EngineCell& centre) const;
    void visitRay(ScoreTuple& tuple, const EngineCell& centre, int32_t rowStep, int32_t columnStep,
                  int32_t firstStep) const;
    bool stopsArrow(EngineCell& cell) const;
    // Scores the evaluation of a cell with content, taking the score of an earlier cell of
    // the scan that reads the same (see sameScoreInputs).
    void scoreEvaluation(CellEvaluation& evaluation, EvalScoreBuilder& builder);
    // Whether the scorer reads the same from the two evaluations: their layers and the fields
    // of the cell it reads, while the scan's rules ask nothing of the cell itself.
    bool sameScoreInputs(const CellEvaluation& a, const CellEvaluation& b) const;
    bool scoreReadsCell(const CellEvaluation& evaluation) const;

    Field& field_;
    MissileLockQueries queries_;
    MissileScanContext context_;
    DistanceData distanceToJam_;
    DistanceData distanceToEnergycube_;
    MissileDistance neighbourScore_;
    MissileCellEvaluator evaluator_;
    MissileTargetScorer scorer_;
    EvalScoreBuilder builder_;
    ScoreTuple score1_;
    ScoreTuple score2_;
    const ScoreTuple* best_ = nullptr;
    // The evaluations of the last scan, kept for the next one: a scan needs one per position
    // of the frame, and a board plays many scans of the same frame. They are reset but for
    // the fields a bare cell's evaluation writes (see scanTargetForSource).
    std::vector<CellEvaluation*> spareEvaluations_;
    // The frame the spare evaluations were laid out by.
    struct SpareFrame {
        int32_t rowBase = 0;
        int32_t colBase = 0;
        int32_t rows = 0;
        int32_t cols = 0;
        bool operator==(const SpareFrame&) const = default;
    };
    SpareFrame spareFrame_;
    // The evaluation of each active cell of the current scan, in the order of the field's
    // active cells.
    std::vector<CellEvaluation*> activeEvaluations_;
    // What the scan left of each active cell, in the order of the active cells, when it left
    // plain chips (leftPlainChips_): evaluated, left, or scored from its chip alone.
    static constexpr uint8_t Evaluated = 0;
    static constexpr uint8_t Left = 1;
    static constexpr uint8_t ScoredAlone = 2;
    std::vector<uint8_t> left_;
    bool leftPlainChips_ = false;
    // The score of a plain chip that takes the hit, without locks, in the builder's mode of the
    // scan that left plain chips.
    EvalScore plainChipScore_;
    // The active cells of the current scan that are not bare, kept between scans.
    std::vector<EngineCell*> contentCells_;
    // Whether the current scan scored every cell, layerless ones too.
    bool scoredEvery_ = false;
    // The last evaluations the scan scored whose scores follow from their own fields alone,
    // most recently used first; none while a rule of the scan reads the cells themselves.
    std::array<const CellEvaluation*, 4> scored_{};
    bool scoresFromFields_ = false;
    MissileTarget target_;
    const HitSource* hitSource_ = nullptr;
};

}  // namespace match3
