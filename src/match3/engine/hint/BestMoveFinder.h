#pragma once
// The standard move finder: evaluates every swap and tap of the live board, one active cell
// per step, keeps every valid move and ranks each against the best so far with the
// comparator. A move inside the hint request area beats one outside it whatever the
// comparator says; equally ranked moves are drawn with the caller's generator, each of k
// equals ending up chosen with probability 1/k.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "match3/engine/hint/IMoveFinder.h"

namespace match3 {

class EngineCell;
class InteractEvaluation;
class Match3Engine;

class BestMoveFinder final : public IMoveFinder {
public:
    BestMoveFinder();
    ~BestMoveFinder() override;
    BestMoveFinder(const BestMoveFinder&) = delete;
    BestMoveFinder& operator=(const BestMoveFinder&) = delete;

    bool process() override;
    bool hasMove() const override { return found_; }
    EngineMove* getBestMove() const override;
    EngineMove* getRandomMove(kestrel::JavaLCG& rng) const override;
    const std::vector<EngineMove*>& getMoves() const override { return all_; }
    void start(Field& field, kestrel::JavaLCG& rng, IMoveComparator& comparator) override;

    // The evaluation of the best move; meaningful while hasMove and the board is unchanged.
    const InteractEvaluation& bestEvaluation() const { return *best_; }

private:
    // Whether the swap from the cell to its neighbour at offset k is valid: evaluated into the
    // scratch record, or known invalid from the neighbour's own step.
    bool evaluateSwap(const EngineCell& cell, const EngineCell& neighbour, size_t k);
    // Ranks the last move of all_, whose evaluation is in the scratch record.
    void rank(bool inArea);
    void clearMoves();

    Field* field_ = nullptr;
    Match3Engine* engine_ = nullptr;
    kestrel::JavaLCG* rng_ = nullptr;
    IMoveComparator* comparator_ = nullptr;
    std::vector<EngineMove*> all_;
    // Per visited cell of this search (by active index): bit k set when its swap toward the
    // neighbour at offset k was invalid.
    std::vector<uint8_t> invalidSwaps_;
    size_t cellIndex_ = 0;
    bool found_ = false;
    size_t bestIndex_ = 0;
    bool bestInArea_ = false;
    int32_t ties_ = 0;
    // Exchanged with the scratch record shared by all finders when a candidate becomes the
    // best, never copied.
    InteractEvaluation* best_;
};

}  // namespace match3
