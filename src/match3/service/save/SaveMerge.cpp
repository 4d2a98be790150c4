/*
 * Decides between a local and a remote save, then merges the chosen one with the other.
 * getMergeFast judges by the snapshots' fields alone, and getMergeDirection calls a Lua function
 * only when that gives no answer. runInteractiveMerge asks the player through Lua if the direction
 * is still unknown, then hands the selection to runMerge. The methods that call into Lua record
 * the stack top and restore it on success and on a throw, so an error leaves the stack balanced.
 */
#include "match3/service/save/SaveMerge.h"

#include "error/Error.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "match3/service/save/MergeType.h"
#include "match3/service/save/PlayerMergeResult.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/user/IGameModel.h"

namespace match3 {

namespace {

using kestrel::Log;
using kestrel::LuaState;
using kestrel::Record;
using kestrel::Value;

bool SameHash(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    // A missing or empty hash matches nothing, so two saves without hashes do not count as the
    // same.
    return a && b && !a->empty() && *a == *b;
}

Value HashText(const std::optional<std::string>& hash) {
    return hash ? Value(*hash) : Value(nullptr);
}

bool IsChoice(const std::string& direction) {
    return direction == SaveMerge::MergeMine || direction == SaveMerge::MergeTheir;
}

LuaState& StateOf(IGameModel& model) {
    LuaState* lua = model.lua();
    if (!lua)
        throw kestrel::Error("the merge scripts are gone with their Lua context");
    return *lua;
}

}  // namespace

SaveMerge::SaveMerge(IGameModel& model, Extract extract)
    : model_(model), extract_(std::move(extract)) {}

void SaveMerge::PushGlobalPath(LuaState& lua, std::initializer_list<const char*> path) {
    lua.checkStack(2);
    auto it = path.begin();
    lua.getGlobal(*it);
    // Each step replaces the value on top with its field, and a step into something that is no
    // table gives nil. So exactly one value is left: merge_data alone after model and merge, or
    // nil when model is missing.
    for (++it; it != path.end(); ++it) {
        if (lua.isTable(-1))
            lua.getField(-1, *it);
        else
            lua.pushNil();
        lua.remove(-2);
    }
}

void SaveMerge::PushPlayer(LuaState& lua, const PlayerStateSnapshot& snapshot) {
    lua.push(snapshot.data ? SaveSerializer::ParseData(*snapshot.data) : Value(nullptr));
}

std::string SaveMerge::getMergeFast(const MergeType&, const PlayerStateSnapshot& mine,
                                    const PlayerStateSnapshot& their) const {
    // Tested first, so with no data on either side the answer is MergeTheir.
    if (!mine.data) {
        Log.trace(LogSender, "No local data, choose remote");
        return MergeTheir;
    }
    if (!their.data) {
        Log.trace(LogSender, "No remote data, choose local");
        return MergeMine;
    }
    // Must precede the next test, because both can match: with local parent h1, local hash h1 and
    // remote hash h1 the answer is MergeTheir, where the other order would give MergeMine.
    if (SameHash(mine.parentHash, mine.hash)) {
        Log.trace(LogSender,
                  "Local data is not modified (someone already ran the merge on it), override "
                  "with remote");
        return MergeTheir;
    }
    if (SameHash(their.hash, mine.parentHash)) {
        Log.trace(LogSender, "Remote hash is local parent hash, continue with local");
        return MergeMine;
    }
    return MergeUnknown;
}

std::string SaveMerge::getMergeDirection(const MergeType& type, const PlayerStateSnapshot& mine,
                                         const PlayerStateSnapshot& their) {
    const std::string fast = getMergeFast(type, mine, their);
    if (fast != MergeUnknown)
        return fast;
    Log.trace(LogSender, "Running data merge for local=$(local) and remote=$(remote)",
              Record{{"local", HashText(mine.hash)}, {"remote", HashText(their.hash)}});
    LuaState& lua = StateOf(model_);
    const int top = lua.getTop();
    std::string result;
    std::string reason;
    try {
        lua.checkStack(4);
        PushGlobalPath(lua, {"ctrl", "player", "get_merge_direction"});
        lua.pushString(type.id());
        PushPlayer(lua, mine);
        PushPlayer(lua, their);
        // A failed call leaves result empty, which the end of this method logs and answers with
        // MergeUnknown.
        if (lua.pcall(3, 2, "get_merge_direction") >= 0) {
            result = lua.toString(-2).value_or("");
            reason = lua.toString(-1).value_or("");
        }
    } catch (...) {
        lua.setTop(top);
        throw;
    }
    lua.setTop(top);
    Log.trace(LogSender, "Lua merge suggests using $(result) with reason $(reason)",
              Record{{"result", result}, {"reason", reason}});
    if (IsChoice(result) || result == MergeUnknown)
        return result;
    Log.warning(LogSender,
                "Lua merge direction \"$(result)\" is none of mine, their and unknown: "
                "the player chooses",
                Record{{"result", result}});
    return MergeUnknown;
}

std::shared_ptr<PlayerMergeResult> SaveMerge::runMerge(const MergeType& type,
                                                       const std::string& selection,
                                                       const PlayerStateSnapshot& mine,
                                                       const PlayerStateSnapshot& their) {
    // The error text starts with InvalidChoice because IsRefusal recognises a refusal by that
    // prefix.
    if (!IsChoice(selection))
        throw kestrel::Error(std::string(InvalidChoice) + ": \"" + selection + "\"");
    const bool onMine = selection == MergeMine;
    LuaState& lua = StateOf(model_);
    const int top = lua.getTop();
    Value playerData(nullptr);
    try {
        lua.checkStack(5);
        PushPlayer(lua, onMine ? mine : their);
        // This index stays valid as more is pushed, so the very table given to merge_data can be
        // read back after the call.
        const int base = lua.getTop();
        PushGlobalPath(lua, {"model", "merge", "merge_data"});
        lua.pushString(type.id());
        lua.pushValue(base);
        PushPlayer(lua, onMine ? their : mine);
        if (lua.pcall(3, 1, "merge_data") < 0)
            throw kestrel::Error("merge_data failed: no save is chosen unmerged");
        // A true result means that the table at base now holds the merged player, which is
        // extracted. Otherwise playerData stays null, which tells the caller to take the selected
        // save as it is.
        if (lua.toBoolean(-1))
            playerData = extract_(lua, base);
    } catch (...) {
        lua.setTop(top);
        throw;
    }
    lua.setTop(top);
    return std::make_shared<PlayerMergeResult>(selection, std::move(playerData));
}

bool SaveMerge::IsRefusal(const Value& reason) {
    std::string text;
    // A refusal comes as plain text from the choice callback and as an exception from runMerge, so
    // both forms are read.
    if (reason.isString())
        text = reason.asString();
    else if (const auto* e = reason.errorAs<std::exception>())
        text = e->what();
    return text.starts_with(InvalidChoice);
}

kestrel::PromisePtr SaveMerge::runInteractiveMerge(const MergeType& type,
                                                   const PlayerStateSnapshot& mine,
                                                   const PlayerStateSnapshot& their) {
    const std::string direction = getMergeDirection(type, mine, their);
    kestrel::PromisePtr choice = kestrel::Promise::Create();
    if (direction != MergeUnknown) {
        choice->resolve(direction);
    } else {
        LuaState& lua = StateOf(model_);
        const int top = lua.getTop();
        // Shared with the callback so that only the first outcome counts: a second answer does
        // nothing, and a script that answers and then fails is not rejected on top.
        auto open = std::make_shared<bool>(true);
        try {
            lua.checkStack(5);
            PushGlobalPath(lua, {"MergeUserSelect"});
            lua.pushString(type.id());
            PushPlayer(lua, mine);
            PushPlayer(lua, their);
            // The callback owns its captures, as the script may keep it and answer long after this
            // method has returned.
            lua.pushCFunction([choice, open](LuaState& callee) {
                if (!*open)
                    return 0;
                *open = false;
                const std::string answer = callee.toString(1).value_or("");
                if (IsChoice(answer)) {
                    choice->resolve(answer);
                } else {
                    Log.warning(LogSender,
                                "The player's merge choice \"$(answer)\" is neither "
                                "mine nor their",
                                Record{{"answer", answer}});
                    choice->reject(InvalidChoice);
                }
                return 0;
            });
            if (lua.pcall(4, 0, "merge") < 0 && *open) {
                *open = false;
                choice->reject("lua error");
            }
        } catch (...) {
            lua.setTop(top);
            throw;
        }
        lua.setTop(top);
    }
    // Copies both snapshots, since the caller's references need not outlive the wait for the
    // player. The type is captured by reference and must live until then.
    auto held = std::make_shared<std::pair<PlayerStateSnapshot, PlayerStateSnapshot>>(mine, their);
    std::weak_ptr<SaveMerge*> self = self_;
    return choice->then([self, &type, held](const Value& selection) {
        const auto merge = self.lock();
        if (!merge)
            throw kestrel::Error("the merge is gone with its game model");
        return Value((*merge)->runMerge(type, selection.asString(), held->first, held->second));
    });
}

}  // namespace match3
