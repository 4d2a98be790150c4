#pragma once
// Where the player's finished plays go. Replays whose reference lacks an id or a hash and
// plays of engines marked as cheated are dropped; the rest are kept in `submitted`, in order.
//
// Stand-in: the upload to the game server (with the player's id and rating) is not built;
// the kept list is what it will send.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "match3/engine/Match3Environment.h"

namespace match3 {

class GameReplay;
class Match3Engine;

class ReplaySubmit {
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

    // Answers whether the replay was kept.
    bool submit(std::shared_ptr<const GameReplay> replay, int64_t startTime, int64_t endTime,
                Match3Engine& engine);

    std::vector<Submitted> submitted;
    // How many were dropped.
    int32_t dropped = 0;
};

}  // namespace match3
