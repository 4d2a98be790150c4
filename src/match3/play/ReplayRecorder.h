#pragma once
// Records the replay of a headless game while passing every report of the engine on to the
// listener behind it: each move the engine reports as submitted joins the move sequence of its
// turn (a new one after every turn end) with the engine's clock at that moment. The replay is
// then made self-contained (the level and its seed) for playing it back anywhere.

#include <memory>
#include <string_view>

#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/replay/GameReplay.h"

namespace match3 {

class EngineMove;
class Match3Engine;
class ReplayCommandMoveSequence;

class ReplayRecorder : public IMatch3EngineListener {
public:
    // The engine's clock stamps the moves; `next` (none: nobody) hears every report after the
    // recorder.
    ReplayRecorder(const Match3Engine& engine, IMatch3EngineListener* next);

#define MATCH3_REPLAY_RECORDER_SLOT(slot, name, role, partner, params, args) \
    void name params override;
    MATCH3_LISTENER_SLOTS(MATCH3_REPLAY_RECORDER_SLOT)
#undef MATCH3_REPLAY_RECORDER_SLOT

    // The commands recorded since the last take, and forgets them; the engine's version,
    // preset, level, seed and the environment are set from the engine and `env`.
    std::unique_ptr<GameReplay> take(Match3Engine& engine, const Match3Environment& env);

private:
    // A report without arguments, a move's report, and the rest, which the record ignores.
    void see(std::string_view report);
    void see(std::string_view report, EngineMove* move);
    template <class... A>
    void see(std::string_view, const A&...) {}

    const Match3Engine& engine_;
    IMatch3EngineListener* next_;
    std::unique_ptr<GameReplay> replay_ = std::make_unique<GameReplay>();
    // The sequence of the current turn, the replay's last command; null when none is open.
    ReplayCommandMoveSequence* open_ = nullptr;
};

}  // namespace match3
