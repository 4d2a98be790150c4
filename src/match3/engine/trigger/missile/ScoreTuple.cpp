/*
 * Gathers the evaluations one hit reaches: after reset empties the tuple, visit appends
 * evaluations and tracks the centre's own and the best neighbour score, and finalize orders the
 * list.
 */
#include "match3/engine/trigger/missile/ScoreTuple.h"

#include <algorithm>

#include "match3/engine/trigger/missile/CellEvaluation.h"
#include "utils/VectorSort.h"

namespace match3 {

void ScoreTuple::reserveForFrame(int32_t rows, int32_t columns) {
    scores.reserve(static_cast<size_t>(std::max({BombSquareCells, rows, columns})));
}

void ScoreTuple::reset() {
    selfScore = nullptr;
    // clear keeps the vector's capacity, so reserved room survives from one search to the next.
    scores.clear();
    neighbourhood = 0;
}

void ScoreTuple::visit(EngineCell* cell, CellEvaluation* evaluation, const EngineCell* centre) {
    scores.push_back(evaluation);
    if (cell == centre)
        selfScore = evaluation;
    // Starting from 0, the maximum never goes below 0.
    neighbourhood =
        std::max({neighbourhood, evaluation->neighbourhood, evaluation->selfNeighbourhood});
}

void ScoreTuple::finalize() {
    kestrel::VectorSort::Sort(scores, [](const CellEvaluation* a, const CellEvaluation* b) {
        return -EvalScore::Compare(a->score, b->score);
    });
}

}  // namespace match3
