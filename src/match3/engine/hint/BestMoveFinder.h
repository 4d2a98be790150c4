#pragma once
// The standard move finder: evaluates every swap and tap of the live board, one active cell
// per step, keeps every valid move and ranks each against the best so far with the
// comparator. A move inside the hint request area beats one outside it whatever the
// comparator says; equally ranked moves are drawn with the caller's generator, each of k
// equals ending up chosen with probability 1/k. A search reads one unchanged board: its quick
// test of a pair, and its record of a sure swap of two plain cells, read the board as the
// search's first step took it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "match3/engine/hint/IMoveFinder.h"
#include "match3/level/FieldFrame.h"

namespace match3 {

class EngineCell;
class EngineColor;
class InteractEvaluation;
class Match3Engine;

class BestMoveFinder final : public IMoveFinder {
public:
    BestMoveFinder();
    ~BestMoveFinder() override;
    BestMoveFinder(const BestMoveFinder&) = delete;
    BestMoveFinder& operator=(const BestMoveFinder&) = delete;

    bool process() override;
    void finish() override;
    bool hasMove() const override { return found_; }
    EngineMove* getBestMove() const override;
    EngineMove* getRandomMove(kestrel::JavaLCG& rng) const override;
    const std::vector<EngineMove*>& getMoves() const override { return all_; }
    void start(Field& field, kestrel::JavaLCG& rng, IMoveComparator& comparator) override;

    // The evaluation of the best move; meaningful while hasMove and the board is unchanged.
    // Its match shapes are listed only when the comparator reads them.
    const InteractEvaluation& bestEvaluation() const { return *best_; }

private:
    // The record of the swap from the cell to its neighbour at offset k, which may be valid,
    // or null when it is invalid. Toward the lower and the right neighbour it is evaluated both
    // ways, and the record of the swap back is kept for the neighbour's own step, which takes
    // it instead of evaluating.
    InteractEvaluation* evaluateSwap(EngineCell& cell, size_t spot, EngineCell& neighbour,
                                     size_t neighbourSpot, size_t k);
    // The record of a swap of two plain cells without covers through which a match surely
    // forms, as evaluateSwap would give it, without the evaluation.
    InteractEvaluation* recordPlainSwap(EngineCell& cell, EngineCell& neighbour, size_t k,
                                        bool keepReverse);
    // For a surely invalid swap left unevaluated while no other stood for its scans.
    void standForScans(EngineCell& cell, EngineCell& neighbour);
    // One step: the moves of the cell at cellIndex_.
    void visit(EngineCell& cell);
    // The swap toward the neighbour at offset k, evaluated when it may be valid (k 0 and 1,
    // and k 2 and 3 should the neighbour not have been visited before), or the record of the
    // swap back kept by the neighbour (k 2 and 3).
    void offerPair(EngineCell& cell, size_t spot, EngineCell& neighbour, size_t k);
    void offerSwapBack(EngineCell& cell, size_t spot, EngineCell& neighbour, size_t k);
    // Lists and ranks the valid swap toward the neighbour at offset k.
    void offer(const EngineCell& cell, InteractEvaluation* candidate, size_t k);
    // Takes the colours of the board and which cells are plain, for mayBeValidPair.
    void takeBoard();
    // takeBoard at the first step and on a frame changed since.
    void takeBoardOnFrame();
    size_t spotOf(const EngineCell& cell) const;
    // The swap manager's quick check of the swap (mayBeValidSwap), the same answer: its colour
    // test read from the taken board, and its tests of the chips asked only when a cell is not
    // plain.
    bool mayBeValidPair(EngineCell& cell, size_t spot, EngineCell& neighbour, size_t neighbourSpot);
    // Whether a match surely forms through one of two cells without covers once their chips
    // are exchanged, by the chips of the taken board that can match.
    bool matchSurelyForms(size_t spot, size_t neighbourSpot);
    // Ranks the last move of all_, whose evaluation is the candidate; a candidate that becomes
    // the best is exchanged with the best record.
    void rank(InteractEvaluation*& candidate, bool inArea);
    void clearMoves();
    // Files the record of the swap back from the neighbour at offset k (0 or 1), whose active
    // index is other.
    void keep(int32_t other, size_t k, InteractEvaluation* reverse);
    // A record for a kept swap back, and its return once ranked.
    InteractEvaluation* takeRecord();
    void giveRecord(InteractEvaluation* record);

    Field* field_ = nullptr;
    Match3Engine* engine_ = nullptr;
    kestrel::JavaLCG* rng_ = nullptr;
    IMoveComparator* comparator_ = nullptr;
    // Whether the evaluations of swaps list their match shapes: only for a comparator that
    // reads them.
    bool listShapes_ = true;
    std::vector<EngineMove*> all_;
    // Per active cell not yet visited (two entries by active index, for its left and its upper
    // neighbour): the kept record of the valid swap from that neighbour's side, else null.
    std::vector<InteractEvaluation*> kept_;
    // How many records kept_ holds, or more.
    size_t keptCount_ = 0;
    // Records not in use, owned by the finder.
    std::vector<InteractEvaluation*> spare_;
    // By position of the active frame and two more on every side: the colour of the chip
    // there (none on the sides, in holes and for no chip or a colourless one), so that a test
    // of the cells around a position needs no bounds checks.
    std::vector<const EngineColor*> colours_;
    // By the same positions: the colour of a chip that can match there, in a colour the field
    // does not lock (none elsewhere), as the match scans test the cells.
    std::vector<const EngineColor*> matching_;
    // By the same positions: whether the cell holds no chip, or a regular one that does not
    // fire when swapped.
    std::vector<uint8_t> plain_;
    // The active frame the board was taken on, the distance between two rows on it, and the
    // spot of position (0, 0) (which may lie outside it).
    FieldFrame frame_;
    int64_t stride_ = 0;
    int64_t origin_ = 0;
    // Whether two regular chips make a combo: the lookup reads only the chips' kinds.
    bool regularsCombine_ = false;
    size_t cellIndex_ = 0;
    // Whether a swap left unevaluated in this search stood for the match scans of its
    // evaluation (standForScans, recordPlainSwap).
    bool scansStoodFor_ = false;
    bool found_ = false;
    size_t bestIndex_ = 0;
    bool bestInArea_ = false;
    int32_t ties_ = 0;
    // Exchanged with the scratch record shared by all finders when a candidate becomes the
    // best, never copied.
    InteractEvaluation* best_;
};

}  // namespace match3
