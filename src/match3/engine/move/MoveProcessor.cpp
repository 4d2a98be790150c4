#include "match3/engine/move/MoveProcessor.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/move/MoveEvent.h"
#include "match3/engine/observer/IMatch3EngineListener.h"

namespace match3 {

bool MoveProcessor::willAcceptMove(const EngineMove&) const {
    return false;
}

bool MoveProcessor::submitMove(EngineMove& move) {
    engine_.listener().onMoveSubmitted(&move);
    return false;
}

void MoveProcessor::queueMove(int32_t timestamp, const EngineMove& move, Callback callback) {
    engine_.queueEvent(timestamp, MoveEvent::Make(move.clone(), std::move(callback)));
}

void MoveProcessor::processMoveFromEvent(EngineMove& move, const Callback& callback) {
    const bool valid = submitMove(move);
    if (callback)
        callback(valid);
    else if (!valid)
        engine_.listener().onError("move_event_failed", "Move event failed to complete", nullptr);
}

}  // namespace match3
