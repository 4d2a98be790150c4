/*
 * Keeps a field's play as one list whose entries hold either an engine snapshot or a replay
 * command. makeCheckpoint adds the snapshots, pushMove and pushSpecialAction the commands, and
 * commandSequence_ points at the sequence that further moves join until a turn split or a special
 * action closes it. undo searches the list backwards for a snapshot, restores it and trims what
 * came later, while fillReplay copies out the commands alone. Snapshots are raw pointers owned by
 * the list, so entries must leave through trimFrom, which returns them to their pool.
 */
#include "match3/game/field/record/GamePlayRecord.h"

#include <exception>
#include <utility>

#include "error/KestrelError.h"
#include "log/Logger.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/move/EngineMove.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"
#include "match3/engine/snapshot/EngineLoader.h"
#include "match3/engine/snapshot/EngineSaver.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/screen/GameFieldObserver.h"
#include "match3/level/Level.h"
#include "match3/replay/GameReplay.h"
#include "match3/replay/ReplayCommandMoveSequence.h"
#include "match3/replay/ReplayCommandSpecialAction.h"
#include "match3/replay/ReplayMove.h"

namespace match3 {

GamePlayRecord::Checkpoint* GamePlayRecord::Checkpoint::Make() {
    return kestrel::FreeList<Checkpoint>::Shared().Take();
}

void GamePlayRecord::Checkpoint::dispose() {
    // The bytes keep their storage for the next snapshot.
    data.clear();
    kestrel::FreeList<Checkpoint>::Shared().Give(this);
}

GamePlayRecord::GamePlayRecord(GameField& field)
    : field_(field),
      saver_(std::make_unique<EngineSaver>()),
      loader_(std::make_unique<EngineLoader>()) {}

GamePlayRecord::~GamePlayRecord() {
    // The vector's own destructor would drop the raw checkpoint pointers without giving them back
    // to the free list.
    trimFrom(0);
}

void GamePlayRecord::reset() {
    scores_.clear();
    undoableCount_ = 0;
    splits_ = 0;
    undoBlocked_ = false;
    // This also nulls commandSequence_ if a sequence is open, so the next move starts a fresh one.
    // The observer is told last, when the record is already empty.
    trimFrom(0);
    notify();
}

void GamePlayRecord::makeCheckpoint() {
    Checkpoint* checkpoint = Checkpoint::Make();
    try {
        checkpoint->data.clear();
        checkpoint->data.setPosition(0);
        saver_->save(field_.requireEngine(), false, checkpoint->data);
        history_.push_back(Entry{checkpoint, nullptr});
    } catch (...) {
        // Until push_back succeeds the history does not own the checkpoint, so a failed save or
        // append has to return it to the pool here.
        checkpoint->dispose();
        throw;
    }
}

void GamePlayRecord::pushMove(int32_t timestamp, const EngineMove& move) {
    // The copy is made first, so that a failing copy changes nothing.
    ReplayMove* entry = ReplayMove::Make(timestamp, move.clone());
    // For example, a swap that opens the turn sets the budget to 1; a second move before the split
    // joins the same sequence and sets it to 0, after which an unforced undo is refused.
    if (commandSequence_) {
        // A later move of the turn (a non-blocking move, or a replayed sequence's next one).
        undoableCount_ = 0;
    } else {
        const bool undoable = dynamic_cast<const InteractMoveSwap*>(&move) != nullptr ||
                              dynamic_cast<const InteractMoveUse*>(&move) != nullptr;
        undoableCount_ = undoable ? 1 : 0;
        // Among moves, only an undoable one that opens a turn lifts the block; others leave the
        // flag as it is.
        if (undoable)
            undoBlocked_ = false;
        ReplayCommandMoveSequence* sequence = ReplayCommandMoveSequence::Make();
        try {
            history_.push_back(Entry{nullptr, ReplayCommandPtr(sequence)});
        } catch (...) {
            sequence->dispose();
            entry->dispose();
            throw;
        }
        // A borrowed pointer, set only once the history holds the entry that owns the sequence.
        commandSequence_ = sequence;
    }
    commandSequence_->addMove(entry);
    notify();
}

void GamePlayRecord::pushSpecialAction(const std::string& specialAction,
                                       const std::vector<kestrel::Value>& params) {
    ReplayCommandPtr command(ReplayCommandSpecialAction::Make(specialAction, params));
    history_.push_back(Entry{nullptr, std::move(command)});
    // Without this a later move would join the sequence before the action, and the replay would
    // play the two in the wrong order.
    commandSequence_ = nullptr;
}

void GamePlayRecord::onTurnSplit() {
    commandSequence_ = nullptr;
    ++splits_;
}

void GamePlayRecord::blockUndo() {
    undoableCount_ = 0;
    // The flag only records the block; canUndo looks at the budget, so a forced undo still goes
    // through.
    undoBlocked_ = true;
    notify();
}

void GamePlayRecord::setScoreAtTurn(int32_t turn, int32_t score) {
    if (turn < 0)
        throw kestrel::KestrelError("invalid_turn", "no score for turn $(turn)")
            .withParam("turn", turn);
    // Up to and including `turn`, so that the entry at `turn` exists before it is written.
    while (scores_.size() <= static_cast<size_t>(turn))
        scores_.push_back(score);
    // With turns 0 and 1 recorded, a score of 900 for turn 4 makes the loop append 900 for turns
    // 2, 3 and 4. For a turn already recorded the loop adds nothing and this line overwrites the
    // old score.
    scores_[static_cast<size_t>(turn)] = score;
}

// Scans from the newest entry and takes the first checkpoint older than the last move sequence.
// Checkpoints newer than that sequence are passed over, since restoring one would take no move
// back. In the history checkpoint, sequence, checkpoint, action, the scan skips indices 3 and 2,
// notes the sequence at 1 and returns 0.
std::ptrdiff_t GamePlayRecord::findUndoTarget() const {
    bool passedSequence = false;
    for (auto i = static_cast<std::ptrdiff_t>(history_.size()) - 1; i >= 0; --i) {
        const Entry& entry = history_[static_cast<size_t>(i)];
        if (entry.checkpoint) {
            if (passedSequence)
                return i;
        } else if (entry.command->id() == ReplayCommand::MoveSequence) {
            passedSequence = true;
        }
    }
    return -1;
}

bool GamePlayRecord::canUndo(bool force) const {
    if (!force && undoableCount_ == 0)
        return false;
    return findUndoTarget() >= 0;
}

bool GamePlayRecord::undo(bool force) {
    if (!canUndo(force))
        return false;
    // canUndo has just found a target, so -1 cannot reach this cast.
    const auto target = static_cast<size_t>(findUndoTarget());
    // Loaded before anything is dropped: a snapshot that fails to load keeps the history.
    try {
        field_.restoreFromSnapshot(history_[target].checkpoint->data, *loader_);
    } catch (const std::exception& e) {
        field_.onError("undo_failed", e.what(), nullptr);
        return false;
    }
    // The target itself stays, so the restored state still has its snapshot and the next move can
    // be undone to it again.
    trimFrom(target + 1);
    commandSequence_ = nullptr;
    // A forced undo can arrive with the budget at 0, which must not go negative.
    if (undoableCount_ > 0)
        --undoableCount_;
    notify();
    return true;
}

void GamePlayRecord::reloadThisState() {
    kestrel::ByteArray data;
    saver_->save(field_.requireEngine(), false, data);
    field_.restoreFromSnapshot(data, *loader_);
}

const kestrel::ByteArray* GamePlayRecord::getLastCheckpoint(bool) const {
    // The target does not depend on the budget, which this answer does not consult.
    const std::ptrdiff_t target = findUndoTarget();
    // The pointer leads into the pooled checkpoint, so it survives growth of the history, but not
    // an undo or reset that trims the entry: the bytes are then emptied and the checkpoint may be
    // reused.
    return target < 0 ? nullptr : &history_[static_cast<size_t>(target)].checkpoint->data;
}

const ReplayCommand* GamePlayRecord::getLastMove() const {
    if (history_.empty())
        return nullptr;
    return history_.back().command.get();
}

int32_t GamePlayRecord::getScoreAtTurn(int32_t turn) const {
    if (turn < 0 || static_cast<size_t>(turn) >= scores_.size())
        throw kestrel::KestrelError("turn_not_recorded",
                                    "no score recorded for turn $(turn) ($(count) turns recorded)")
            .withParam("turn", turn)
            .withParam("count", static_cast<double>(scores_.size()));
    return scores_[static_cast<size_t>(turn)];
}

void GamePlayRecord::fillReplay(GameReplay& replay) const {
    const Match3Engine& engine = field_.requireEngine();
    // Copied first: a failing copy leaves the replay as it was.
    std::vector<ReplayCommandPtr> copies;
    copies.reserve(history_.size());
    for (const Entry& entry : history_) {
        if (entry.command)
            copies.push_back(entry.command->clone());
    }
    replay.engineVersion = engine.version;
    replay.presetID =
        engine.preset() ? std::optional<std::string>(engine.preset()->id()) : std::nullopt;
    // Room is made before the first copy is moved in, so no append has to reallocate halfway and
    // leave the replay with part of the commands.
    replay.commands.reserve(replay.commands.size() + copies.size());
    for (ReplayCommandPtr& copy : copies)
        replay.commands.push_back(std::move(copy));
}

void GamePlayRecord::logReplay() const {
    // An error report may come before the field has an engine.
    if (!field_.engine)
        return;
    Match3Engine& engine = *field_.engine;
    // Part of an error report, which must go on whatever fails here.
    try {
        GameReplay replay;
        if (engine.level()) {
            // The level writer's visitor takes the pieces by reference; saving only reads them.
            replay.makeSelfContained(const_cast<Level&>(*engine.level()), engine.levelSeed);
        }
        fillReplay(replay);
        kestrel::Log.warning("match3", "Replay: $(replay)",
                             kestrel::Record{{"replay", replay.toBase64()}});
    } catch (const std::exception& e) {
        kestrel::Log.warning("match3", "Replay: not written ($(error))",
                             kestrel::Record{{"error", std::string(e.what())}});
    }
}

int32_t GamePlayRecord::checkpoints() const {
    int32_t count = 0;
    for (const Entry& entry : history_)
        count += entry.checkpoint ? 1 : 0;
    return count;
}

// Counts single moves, not sequences: two sequences of 1 and 3 moves give 4. A checkpoint's
// command is null, and dynamic_cast of null gives null, so it adds nothing.
int32_t GamePlayRecord::moves() const {
    int32_t count = 0;
    for (const Entry& entry : history_)
        if (const auto* sequence =
                dynamic_cast<const ReplayCommandMoveSequence*>(entry.command.get()))
            count += static_cast<int32_t>(sequence->moves().size());
    return count;
}

int32_t GamePlayRecord::specialActions() const {
    int32_t count = 0;
    for (const Entry& entry : history_)
        count += dynamic_cast<const ReplayCommandSpecialAction*>(entry.command.get()) ? 1 : 0;
    return count;
}

void GamePlayRecord::trimFrom(size_t from) {
    while (history_.size() > from) {
        Entry& entry = history_.back();
        // Cleared before pop_back ends the command, or pushMove could add to a sequence that is
        // gone. For a checkpoint entry the match can only be null with null, which changes
        // nothing.
        if (entry.command.get() == commandSequence_)
            commandSequence_ = nullptr;
        // Only the checkpoint needs disposing by hand; the command goes with its ReplayCommandPtr
        // in pop_back.
        if (entry.checkpoint)
            entry.checkpoint->dispose();
        history_.pop_back();
    }
}

void GamePlayRecord::notify() {
    field_.observer().onUndoableStatus(field_);
}

}  // namespace match3
