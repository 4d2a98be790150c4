#pragma once
// Where the game screen hands the replay of the player's finished interactive play. The
// game model hub's uploader sends it to the game server; tests keep a list.

#include <cstdint>
#include <memory>

namespace match3 {

class GameReplay;
class Match3Engine;

class IReplaySubmit {
public:
    virtual ~IReplaySubmit() = default;
    // startTime: the match's start in whole seconds since 1970; replay: seed, level
    // reference and moves; engine: the field's engine at the end. The outcome is only logged.
    virtual void submit(int64_t startTime, std::shared_ptr<const GameReplay> replay,
                        Match3Engine& engine) = 0;
};

}  // namespace match3
