/*
 * Passes engine reports on to the next listener and, on the way, turns submitted moves into replay
 * commands. The macro defines one forwarding method per listener slot; each offers its arguments
 * to the see overloads and then calls next_. Moves gather in the sequence open_ points at until a
 * turn end closes it, and take hands the finished record over.
 */
#include "match3/play/ReplayRecorder.h"

#include <string_view>
#include <tuple>
#include <utility>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/move/EngineMove.h"
#include "match3/level/Level.h"
#include "match3/replay/ReplayCommandMoveSequence.h"
#include "match3/replay/ReplayMove.h"

namespace match3 {

ReplayRecorder::ReplayRecorder(const Match3Engine& engine, IMatch3EngineListener* next)
    : engine_(engine), next_(next) {}

// Every report goes on after the recorder has seen it; it notes two: a submitted move and the
// end of a turn.
#define MATCH3_REPLAY_RECORDER_SLOT(slot, name, role, partner, params, args) \
    void ReplayRecorder::name params {                                       \
        [this](const auto&... a) { see(#name, a...); } args;                 \
        if (next_)                                                           \
            next_->name args;                                                \
    }
// Overload resolution picks the see: no arguments or a single EngineMove* reach the two below,
// other argument lists the empty template.
MATCH3_LISTENER_SLOTS(MATCH3_REPLAY_RECORDER_SLOT)
#undef MATCH3_REPLAY_RECORDER_SLOT

void ReplayRecorder::see(std::string_view report) {
    // The sequence stays in the replay; the next one is made by the next move, so a turn without
    // moves adds no command.
    if (report == "onTurnEnds")
        open_ = nullptr;
}

void ReplayRecorder::see(std::string_view report, EngineMove* move) {
    // Other reports carrying just a move arrive here too, hence the name check.
    if (report != "onMoveSubmitted" || !move)
        return;
    ReplayMove* entry = ReplayMove::Make(engine_.timestamp(), move->clone());
    if (!open_) {
        ReplayCommandMoveSequence* sequence = ReplayCommandMoveSequence::Make();
        replay_->commands.push_back(ReplayCommandPtr(sequence));
        open_ = sequence;
    }
    open_->addMove(entry);
}

std::unique_ptr<GameReplay> ReplayRecorder::take(Match3Engine& engine,
                                                 const Match3Environment& env) {
    // replay_ is refilled in the same step, so it is not null when recording goes on; open_
    // pointed into the replay handed out and must be cleared with it.
    std::unique_ptr<GameReplay> replay = std::exchange(replay_, std::make_unique<GameReplay>());
    open_ = nullptr;
    replay->engineVersion = engine.version;
    if (engine.preset())
        replay->presetID = engine.preset()->id();
    replay->env = env;
    if (engine.level()) {
        // The level writer's visitor takes the pieces by reference; saving only reads them.
        replay->makeSelfContained(const_cast<Level&>(*engine.level()), engine.levelSeed);
    }
    return replay;
}

}  // namespace match3
