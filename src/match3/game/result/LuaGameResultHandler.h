#pragma once
// The result handler over the scripts' result function: it is called with ("ready_to_finish",
// nil), ("finished", record) or ("yielded", nil), protected, under the context label "Game
// Match result handler". After "finished" or "yielded" the reference is released and every
// later call does nothing; a handler made from nil never calls anything.
//
// The record reaches the scripts as a table of its fields; the typed record objects of the
// scripts' match API come with that API.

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

    // The records as the tables the function receives.
    static void PushRecord(kestrel::LuaState& lua, const GameResultPVEData& result);
    static void PushRecord(kestrel::LuaState& lua, const GameResultPVPData& result);

private:
    template <class Push>
    void call(const char* event, Push push, bool release);

    std::shared_ptr<kestrel::LuaReference> function_;
};

}  // namespace match3
