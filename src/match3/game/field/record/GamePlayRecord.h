#pragma once
// The record of one field's game for undo and replay. For now it counts what the field asks
// of it (checkpoints, turn splits, the undo block) and keeps the score at each turn; the moves
// and engine snapshots come with undo.
// Issue 57 builds the rest.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/Value.h"

namespace match3 {

class EngineMove;

class GamePlayRecord {
public:
    void reset() { *this = GamePlayRecord(); }
    void makeCheckpoint() { ++checkpoints_; }
    void setScoreAtTurn(int32_t turn, int32_t score) { scores_.emplace_back(turn, score); }
    void onTurnSplit() { ++splits_; }
    void blockUndo() { undoBlocked_ = true; }
    // Counted only until the record keeps its moves and actions.
    void pushMove(int32_t /*timestamp*/, const EngineMove& /*move*/) { ++moves_; }
    void pushSpecialAction(const std::string& /*name*/, const kestrel::ValueArray& /*params*/) {
        ++specialActions_;
    }
    int32_t moves() const { return moves_; }
    int32_t specialActions() const { return specialActions_; }
    // Writes the replay of the game so far to the log, for error reports.
    void logReplay() const {}

    int32_t checkpoints() const { return checkpoints_; }
    int32_t splits() const { return splits_; }
    bool undoBlocked() const { return undoBlocked_; }
    // (turn, score) in the order they were set.
    const std::vector<std::pair<int32_t, int32_t>>& scores() const { return scores_; }

private:
    int32_t checkpoints_ = 0;
    int32_t splits_ = 0;
    bool undoBlocked_ = false;
    int32_t moves_ = 0;
    int32_t specialActions_ = 0;
    std::vector<std::pair<int32_t, int32_t>> scores_;
};

}  // namespace match3
