#pragma once
// The result handler over the scripts' result function: it is called with ("ready_to_finish",
// nil), ("finished", record) or ("yielded", nil), protected, under the context label "Game
// Match result handler". After "finished" or "yielded" the reference is released and every
// later call does nothing; a handler made from nil never calls anything.
//
// The record reaches the scripts as the object of its registered type (GameResultPVEData or
// GameResultPVPData of "core.game.match3"), read through its getters.

#include <memory>

#include "match3/game/result/GameMatchResultHandler.h"

namespace kestrel {
class LuaReference;
class LuaState;
}  // namespace kestrel

namespace match3 {

class LuaGameResultHandler final : public GameMatchResultHandler {
public:
    static constexpr const char* Context = "Game Match result handler";

    LuaGameResultHandler(kestrel::LuaState& lua, int index);
    ~LuaGameResultHandler() override;

    void dispose() override;
    void onMatchFinishedPVP(const GameResultPVPData& result) override;
    void onMatchFinishedPVE(const GameResultPVEData& result) override;
    void onMatchYielded() override;
    void onReadyToFinish() override;

    bool holdsFunction() const { return function_ != nullptr; }

private:
    template <class Push>
    void call(const char* event, Push push, bool release);

    std::shared_ptr<kestrel::LuaReference> function_;
};

}  // namespace match3
