#pragma once
// The memory of one field's play, oldest first: engine snapshots taken whenever the engine came
// to wait for a move (checkpoints) and the replay commands of everything the engine was told
// (move sequences with their engine timestamps, special actions). From it come the undo (back
// to the snapshot before the last move sequence), the replay of the game and the score at the
// end of every turn.
//
// The undo budget is 1 after a turn of one swap or one tap use and 0 otherwise; a forced undo
// ignores it. An undo loads the target snapshot first and trims the history only once the load
// has succeeded: a snapshot that fails to load leaves the engine and the history as they were,
// and the failure is reported through the field's onError.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Value.h"
#include "match3/replay/ReplayCommand.h"
#include "utils/ByteArray.h"
#include "utils/FreeList.h"

namespace match3 {

class EngineLoader;
class EngineMove;
class EngineSaver;
class GameField;
class GameReplay;
class ReplayCommandMoveSequence;

class GamePlayRecord {
public:
    // One shallow engine snapshot. Pooled in one free list shared by every record; a returned
    // checkpoint keeps its byte array, emptied, for the next snapshot.
    class Checkpoint {
    public:
        static Checkpoint* Make();
        void dispose();

        kestrel::ByteArray data;

    private:
        friend class kestrel::FreeList<Checkpoint>;
        Checkpoint() = default;
    };

    explicit GamePlayRecord(GameField& field);
    ~GamePlayRecord();
    GamePlayRecord(const GamePlayRecord&) = delete;
    GamePlayRecord& operator=(const GamePlayRecord&) = delete;

    // Fed by the presenter.
    // Empties the scores and the history (newest first), the budget becomes 0; the observer
    // is told.
    void reset();
    // Appends a shallow snapshot of the engine, which must wait for a move; a snapshot the
    // saver refuses raises its error and appends nothing.
    void makeCheckpoint();
    // A move that reached the engine at `timestamp` (ticks): the first of its turn opens a new
    // sequence (budget 1 for a swap or tap use, else 0), a later one joins the open sequence
    // (budget 0). The move is copied; the caller keeps it. The observer is told.
    void pushMove(int32_t timestamp, const EngineMove& move);
    // Appends a special action with copies of the parameters (numbers, Booleans, texts; any
    // other raises "attempting to add param of invalid type" and appends nothing) and closes
    // the open sequence. The budget is not touched.
    void pushSpecialAction(const std::string& specialAction,
                           const std::vector<kestrel::Value>& params);
    // The turn ended: the next move starts a new sequence.
    void onTurnSplit();
    // No undo until the next undoable turn; the observer is told.
    void blockUndo();
    // The score at the end of `turn`; turns skipped since the last one carry the same score.
    // A negative turn is refused ("invalid_turn").
    void setScoreAtTurn(int32_t turn, int32_t score);

    // Read by the screen, the bots and the presenter.
    // Whether an undo target exists and, unforced, the budget allows it.
    bool canUndo(bool force) const;
    // Back to the undo target: loaded into the engine, the views rebuilt from it, every later
    // entry dropped. False with nothing changed when canUndo(force) does not hold or the load
    // failed (reported through the field's onError).
    bool undo(bool force);
    // Saves the engine and loads the snapshot straight back, then rebuilds the views; the
    // history is not touched. A failure raises; the engine stays as it was.
    void reloadThisState();
    // The snapshot an undo would restore, whatever the budget; null without a target.
    const kestrel::ByteArray* getLastCheckpoint(bool force) const;
    // The newest entry when it is a command; null when it is a checkpoint or there is none.
    const ReplayCommand* getLastMove() const;
    // The score recorded for `turn`; a turn not recorded raises "turn_not_recorded".
    int32_t getScoreAtTurn(int32_t turn) const;
    // Sets the engine version and preset and appends a copy of every command, oldest first.
    void fillReplay(GameReplay& replay) const;
    // Logs the self-contained replay of the game so far (warning, "Replay: $(replay)").
    void logReplay() const;

    int32_t undoableCount() const { return undoableCount_; }
    // Entries of the history and how many of them are checkpoints.
    size_t historySize() const { return history_.size(); }
    int32_t checkpoints() const;
    // The moves of every move sequence and the special-action commands in the history.
    int32_t moves() const;
    int32_t specialActions() const;
    // Turn ends heard since the last reset.
    int32_t splits() const { return splits_; }
    // Whether blockUndo came after the last undoable turn.
    bool undoBlocked() const { return undoBlocked_; }
    const std::vector<int32_t>& scores() const { return scores_; }

private:
    struct Entry {
        Checkpoint* checkpoint = nullptr;
        ReplayCommandPtr command;
    };

    // The index of the undo target in the history; -1 for none.
    std::ptrdiff_t findUndoTarget() const;
    // Disposes the entries from `from` on, newest first.
    void trimFrom(size_t from);
    void notify();

    GameField& field_;
    std::vector<Entry> history_;
    // The open sequence of the current turn, an entry of the history; null when none is open.
    ReplayCommandMoveSequence* commandSequence_ = nullptr;
    int32_t undoableCount_ = 0;
    std::vector<int32_t> scores_;
    int32_t splits_ = 0;
    bool undoBlocked_ = false;
    // Made once per record, reused for every snapshot.
    std::unique_ptr<EngineSaver> saver_;
    std::unique_ptr<EngineLoader> loader_;
};

}  // namespace match3
