#pragma once
// Test double of the replay uploader: replays whose reference lacks an id or a hash and plays
// of engines marked as cheated are dropped, as the uploader drops them; the rest are kept in
// `submitted`, in order, with the end time read from `now`.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3Environment.h"
#include "match3/game/screen/IReplaySubmit.h"
#include "match3/replay/GameReplay.h"

namespace match3 {

class KeptReplays : public IReplaySubmit {
public:
    struct Submitted {
        std::shared_ptr<const GameReplay> replay;
        std::string levelId;
        std::string levelHash;
        int32_t score = 0;
        int32_t movesLeft = 0;
        int32_t seed = 0;
        Match3Environment environment;
        int64_t startTime = 0;
        int64_t endTime = 0;
        std::string engineVersion;
    };

    void submit(int64_t startTime, std::shared_ptr<const GameReplay> replay,
                Match3Engine& engine) override {
        const auto& reference = replay ? replay->levelReference : nullptr;
        if (!reference || !reference->id() || !reference->hash() || engine.cheated) {
            ++dropped;
            return;
        }
        Submitted entry;
        entry.levelId = *reference->id();
        entry.levelHash = *reference->hash();
        entry.score = engine.score();
        entry.movesLeft = engine.movesLeft;
        entry.seed = replay->seed;
        entry.environment = engine.env();
        entry.startTime = startTime;
        entry.endTime = now ? now() : 0;
        entry.engineVersion = replay->engineVersion.value_or("");
        entry.replay = std::move(replay);
        submitted.push_back(std::move(entry));
    }

    std::vector<Submitted> submitted;
    // How many were dropped.
    int32_t dropped = 0;
    // The end time of a kept replay, in seconds; none: 0.
    std::function<int64_t()> now;
};

}  // namespace match3
