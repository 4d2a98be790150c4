#pragma once
// The game scripts' callback table of one field. Each call is one protected call of the
// table's function under its key, which leaves the Lua stack as it found it: a key the table
// lacks, or a Lua error in the function, is logged ("Lua error in <context>", sender "lua")
// and the call gives no result. A callback without a table does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match3/game/field/hint/TutorialHintResult.h"

namespace kestrel {
class AudioPlayback;
class LuaReference;
class LuaState;
}  // namespace kestrel

namespace match3 {

class GameFieldCallback {
public:
    GameFieldCallback() = default;
    explicit GameFieldCallback(std::shared_ptr<kestrel::LuaReference> table)
        : table_(std::move(table)) {}

    const std::shared_ptr<kestrel::LuaReference>& getLuaReference() const { return table_; }
    bool hasTable() const { return table_ != nullptr; }
    void dispose();

    void finish(double extraTime);
    void showGlobalEffect(const std::string& id);
    // Think times in units of 10 ms, sent as one array.
    void submitTimings(const std::vector<int32_t>& timings);
    // The answer read with Find: None also for a missing key, an error or a result that is
    // not a text.
    const TutorialHintResult& getTutorialHint(const std::string& id);
    // Nothing for an empty id.
    void recordSwapTutorial(const std::string& id);
    std::shared_ptr<kestrel::AudioPlayback> playSound(const std::string& name);
    void onNonblockingMove();

    // One protected call of the function under `key`: `push` pushes the arguments and answers
    // their count; `read`, when given, reads the one result at the top of the stack.
    void call(const std::string& key, const std::string& context,
              const std::function<int(kestrel::LuaState&)>& push,
              const std::function<void(kestrel::LuaState&)>& read = {});

private:
    std::shared_ptr<kestrel::LuaReference> table_;
};

}  // namespace match3
