#pragma once
// Decides which of two saves of one account wins, a local one ("mine") and a remote one
// ("their"), and lets the game scripts merge them: first the rules that follow from the hash
// chain alone, then the scripts' ctrl.player.get_merge_direction, then, in an interactive
// merge, the player through the scripts' MergeUserSelect; model.merge.merge_data merges the
// other save's table into the winning one in place. The player objects reach the scripts as
// tables with text keys, and a merged table comes back through the extraction the model
// gives (number keys as text, "_" keys dropped).
//
// Only "mine" and "their" ever decide: a script direction of any other text (a script error
// gives the empty text) counts as "unknown", so the player is asked; a choice of any other
// text from MergeUserSelect rejects with "invalid merge choice" and decides nothing; a
// merge_data that raises fails the merge instead of keeping one save unmerged. Traces and
// warnings use the sender "merge".

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "data/Value.h"
#include "promise/Promise.h"

namespace kestrel {
class LuaState;
}

namespace match3 {

class IGameModel;
class MergeType;
class PlayerMergeResult;
class PlayerStateSnapshot;

class SaveMerge {
public:
    static constexpr const char* MergeMine = "mine";
    static constexpr const char* MergeTheir = "their";
    static constexpr const char* MergeUnknown = "unknown";
    static constexpr const char* InvalidChoice = "invalid merge choice";
    static constexpr const char* LogSender = "merge";

    // The plain player object of the Lua value at the index.
    using Extract = std::function<kestrel::Value(kestrel::LuaState&, int)>;

    // The scripts are those of model.lua() at each call.
    SaveMerge(IGameModel& model, Extract extract);
    SaveMerge(const SaveMerge&) = delete;
    SaveMerge& operator=(const SaveMerge&) = delete;

    // Without data on one side the other wins; a local save unchanged since it met the cloud
    // yields; a local save descending from the remote one wins; else "unknown".
    std::string getMergeFast(const MergeType& type, const PlayerStateSnapshot& mine,
                             const PlayerStateSnapshot& their) const;
    // The fast rules, then the scripts' direction ("mine", "their" or "unknown").
    std::string getMergeDirection(const MergeType& type, const PlayerStateSnapshot& mine,
                                  const PlayerStateSnapshot& their);
    // Merges the other save into the selected one ("mine" or "their"; any other text raises
    // "invalid merge choice"). Raises when merge_data raises or the Lua state is gone.
    std::shared_ptr<PlayerMergeResult> runMerge(const MergeType& type, const std::string& selection,
                                                const PlayerStateSnapshot& mine,
                                                const PlayerStateSnapshot& their);
    // Promise of a PlayerMergeResult: the direction, or the player's choice when it is
    // "unknown" (rejected with "lua error" when MergeUserSelect raises, with "invalid merge
    // choice" for an answer other than "mine" and "their"; only the callback's first call
    // counts, and one never made leaves the promise pending), then runMerge.
    kestrel::PromisePtr runInteractiveMerge(const MergeType& type, const PlayerStateSnapshot& mine,
                                            const PlayerStateSnapshot& their);

    // Whether a merge's rejection is one of these rules' refusals (a choice other than "mine"
    // and "their"), which decides nothing and leaves the conflict to a later merge, rather
    // than a failure.
    static bool IsRefusal(const kestrel::Value& reason);

private:
    // Pushes the value of the global path (nil when a part is missing).
    static void PushGlobalPath(kestrel::LuaState& lua, std::initializer_list<const char*> path);
    // Pushes the snapshot's player object as a table (nil without data).
    static void PushPlayer(kestrel::LuaState& lua, const PlayerStateSnapshot& snapshot);

    IGameModel& model_;
    Extract extract_;
    // Lets a choice made after the merge is gone know it.
    std::shared_ptr<SaveMerge*> self_ = std::make_shared<SaveMerge*>(this);
};

}  // namespace match3
