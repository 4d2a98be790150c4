#pragma once
// The outside state of an engine, compared by identity: Error (not initialised, or stopped
// by an error), Yield (a turn runs; call simulate), ReadyForMove and GameOver.

#include <string_view>

namespace match3 {

class EngineState {
public:
    static const EngineState Error;
    static const EngineState Yield;
    static const EngineState ReadyForMove;
    static const EngineState GameOver;

    std::string_view id;

    constexpr explicit EngineState(std::string_view id) : id(id) {}
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;
};

inline constexpr EngineState EngineState::Error{"error"};
inline constexpr EngineState EngineState::Yield{"yield"};
inline constexpr EngineState EngineState::ReadyForMove{"readyForMove"};
inline constexpr EngineState EngineState::GameOver{"gameOver"};

}  // namespace match3
