#pragma once
// Turns a cell evaluation into its score: walks the layers from the top, offers the builder
// one candidate for every rule that applies to a layer (goal progress, clearing space,
// avoiding a bonus, opening the road, freeing a diamond's way, spreading jam or energy
// cubes), then the rules of the whole cell (jam and energy-cube distance, fossils).

#include <cstdint>

namespace match3 {

class CellEvaluation;
class DistanceData;
class EvalScore;
class EvalScoreBuilder;
class EvaluationStack;
class MissileLockQueries;
struct MissileScanContext;

class MissileTargetScorer {
public:
    MissileTargetScorer(MissileLockQueries& queries, const MissileScanContext& context,
                        DistanceData& distanceToJam, DistanceData& distanceToEnergycube)
        : queries_(queries),
          context_(context),
          distanceToJam_(distanceToJam),
          distanceToEnergycube_(distanceToEnergycube) {}
    MissileTargetScorer(const MissileTargetScorer&) = delete;
    MissileTargetScorer& operator=(const MissileTargetScorer&) = delete;

    EvalScore& evaluationToScore(const CellEvaluation& evaluation, EvalScore& score,
                                 EvalScoreBuilder& builder);
    static int32_t compareEvaluations(const CellEvaluation& a, const CellEvaluation& b);
    // Whether any rule of this scan scores a cell without layers. Without layers the walk
    // offers nothing and the cell's blocks are 0, so of the cell-wide rules only the spread of
    // jam or energy cubes can apply; most cells of a drained board are such cells.
    bool scoresLayerlessCells() const;

private:
    // The rules of one layer, T being the levels that lie above it; false at the layer that
    // takes no hit, where the walk stops.
    bool scoreLayer(const CellEvaluation& evaluation, const EvaluationStack& layer, int64_t t,
                    EvalScore& score, EvalScoreBuilder& builder);
    void scoreCell(const CellEvaluation& evaluation, int64_t t, EvalScore& score,
                   EvalScoreBuilder& builder);
    void scoreSpread(const CellEvaluation& evaluation, int32_t goalLevel, int32_t distance,
                     int32_t receiverFlag, EvalScore& score, EvalScoreBuilder& builder);

    MissileLockQueries& queries_;
    const MissileScanContext& context_;
    DistanceData& distanceToJam_;
    DistanceData& distanceToEnergycube_;
};

}  // namespace match3
