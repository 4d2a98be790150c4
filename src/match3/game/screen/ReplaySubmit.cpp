/*
 * Turns a finished play into an entry with its level, score, moves left, times and replay, and
 * appends it to a list; a play that does not qualify is counted as dropped instead.
 */
#include "match3/game/screen/ReplaySubmit.h"

#include <utility>

#include "match3/engine/Match3Engine.h"
#include "match3/replay/GameReplay.h"

namespace match3 {

bool ReplaySubmit::submit(std::shared_ptr<const GameReplay> replay, int64_t startTime,
                          int64_t endTime, Match3Engine& engine) {
    const auto& reference = replay ? replay->levelReference : nullptr;
    if (!reference || !reference->id() || !reference->hash() || engine.cheated) {
        ++dropped;
        return false;
    }
    Submitted entry;
    entry.levelId = *reference->id();
    entry.levelHash = *reference->hash();
    entry.score = engine.score();
    entry.movesLeft = engine.movesLeft;
    entry.seed = replay->seed;
    entry.environment = engine.env();
    entry.startTime = startTime;
    entry.endTime = endTime;
    entry.engineVersion = replay->engineVersion.value_or("");
    // Moved last, because the seed and engine version above are read through it.
    entry.replay = std::move(replay);
    submitted.push_back(std::move(entry));
    return true;
}

}  // namespace match3
