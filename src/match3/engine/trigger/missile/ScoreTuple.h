#pragma once
// The evaluations that one hit at one centre cell reaches: the centre's own evaluation, all
// of them sorted best first, and the best neighbour score among them. Its storage is sized
// from the frame (a line crosses the larger side of it, a bomb square 25 cells) and kept
// between searches.

#include <cstdint>
#include <vector>

namespace match3 {

class CellEvaluation;
class EngineCell;

class ScoreTuple {
public:
    static constexpr int32_t BombSquareCells = 25;

    // Room for a hit in a frame with that many rows and columns.
    void reserveForFrame(int32_t rows, int32_t columns);
    void reset();
    void visit(EngineCell* cell, CellEvaluation* evaluation, const EngineCell* centre);
    // Sorts the evaluations best first by their scores.
    void finalize();
    int32_t totalCells() const { return static_cast<int32_t>(scores.size()); }

    CellEvaluation* selfScore = nullptr;
    std::vector<CellEvaluation*> scores;
    int32_t neighbourhood = 0;
};

}  // namespace match3
