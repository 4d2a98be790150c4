/*
 * Registers global Lua functions whose closures do their work after load has returned. The timer
 * functions share a map from timer id to Lua function, which tells what to release, and a
 * process-wide set of started ids, which tells whether a platform timer may be cancelled.
 * Developer builds add functions, several of which keep a pointer to the game context, so that
 * context must outlive them. The ones that wait hand a promise to a resumer and yield the calling
 * coroutine.
 */
#include "match3/debug/host/LuaGameDebugModule.h"

#include <cmath>
#include <set>

#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "lua/modules/LuaModuleSupport.h"
#include "match3/app/GemvaleContext.h"
#include "match3/debug/DebugExtraInfo.h"
#include "match3/service/utils/RetryWithNetwork.h"

#if defined(GEMVALE_DEVELOPER)
#include <algorithm>
#include <optional>
#include <vector>

#include "app/WorldTime.h"
#include "config/DeveloperData.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaResumer.h"
#include "match3/service/utils/SendLog.h"
#include "platform/LocalFiles.h"
#include "promise/Promise.h"
#include "shell/debug/AudioReload.h"
#include "shell/debug/HotkeyManager.h"
#include "shell/debug/RunLuaFile.h"
#include "vfs/file/ReadDirectory.h"
#endif

namespace match3 {

using kestrel::LuaState;
using kestrel::Record;
using kestrel::Value;

namespace {

// The ids of every SetTimeout timer still pending, whichever module instance started it.
std::set<kestrel::platform::TimerId>& StartedTimers() {
    // The set outlives every module instance, so ClearTimeout in a reloaded module can still
    // cancel a timer that an earlier instance started, although its own map has no entry for it.
    static std::set<kestrel::platform::TimerId> ids;
    return ids;
}

void Define(LuaState& lua, const char* name, kestrel::LuaFunction::Body body) {
    lua.pushCFunction(std::move(body));
    lua.setGlobal(name);
}

#if defined(GEMVALE_DEVELOPER)
// A coroutine may wait; the main state and the coroutine library's threads cannot.
void RequireCoroutine(LuaState& l, const char* name) {
    if (l.isMain() || l.isForeign())
        l.error(std::string(name) + " must be called from a coroutine");
}

// Runs the files one after another from `next`, each started once the previous one settled;
// fulfils with every result, or rejects with the first failure once all have run.
void RunPatches(std::weak_ptr<kestrel::LuaContext> lua,
                std::shared_ptr<std::vector<std::string>> files, size_t next,
                std::shared_ptr<kestrel::ValueArray> results,
                std::shared_ptr<std::optional<Value>> failure, kestrel::PromisePtr done) {
    // An empty list of files ends here on the first call and fulfils with an empty array.
    if (next >= files->size()) {
        if (*failure)
            done->reject(**failure);
        else
            done->resolve(Value(*results));
        return;
    }
    // The context is locked anew for each file and held only weakly between files, so one that
    // goes away midway turns the remaining runs into rejections.
    std::shared_ptr<kestrel::LuaContext> state = lua.lock();
    kestrel::PromisePtr run =
        state && !state->disposed()
            ? kestrel::RunLuaFile(*state, (*files)[next]).getPromise()
            : kestrel::Promise::Reject(Value(std::string("the Lua context is gone")));
    // With files a, b and c of which b fails, c still runs; then `done` is rejected with b's text
    // and the results of a and c are dropped. A later failure does not replace the first.
    auto step = [lua, files, next, results, failure, done](bool ok, const Value& value) {
        if (ok)
            results->push_back(value);
        else if (!*failure)
            *failure = Value(kestrel::DebugFormat::Format(value));
        RunPatches(lua, files, next + 1, results, failure, done);
        return Value();
    };
    run->then([step](const Value& v) { return step(true, v); },
              [step](const Value& v) { return step(false, v); });
}
#endif

}  // namespace

LuaGameDebugModule::LuaGameDebugModule(GemvaleContext& context) : context_(context) {}

int LuaGameDebugModule::load(LuaState& lua) {
    // The closures share the map itself and not `this`, so a timer that fires after the module is
    // gone still has a map to erase from.
    std::shared_ptr<Timeouts> timeouts = timeouts_;
    Define(lua, "SetTimeout", [timeouts](LuaState& l) {
        if (!l.isFunction(1))
            l.error("SetTimeout: expected a function at argument 1, got " + l.getTypeName(1));
        std::shared_ptr<kestrel::LuaReference> fn = l.toReference(1);
        double delay = l.toNumber(2);
        // Written as a negation so that NaN, for which every comparison is false, also becomes 0.
        if (!(delay > 0))
            delay = 0;
        // The limit is applied while the value is still a double, because converting one beyond
        // the integer's range is undefined: 1.9 gives 1 ms and 1e12 gives 2147483647 ms.
        const auto ms = static_cast<int64_t>(std::min(std::trunc(delay), double(MaxDelayMs)));
        // The id is known only once the timer exists; the callback finds it through this box.
        auto id = std::make_shared<kestrel::platform::TimerId>(0);
        *id = kestrel::platform::Platform::timers().setTimeout(ms, [timeouts, fn, id] {
            // Both records go before the function is called, so a ClearTimeout of this same id
            // from inside it finds nothing and cannot dispose the reference while it runs.
            timeouts->erase(*id);
            StartedTimers().erase(*id);
            if (fn->isValid())
                fn->invoke();
            fn->dispose();
        });
        (*timeouts)[*id] = fn;
        StartedTimers().insert(*id);
        l.pushNumber(*id);
        return 1;
    });
    Define(lua, "ClearTimeout", [timeouts](LuaState& l) {
        const double number = l.toNumber(1);
        // Checked before the cast: NaN, 0, negative numbers, 2.5 and anything above the 32-bit
        // range are ignored without an error.
        if (!(number >= 1 && number <= 4294967295.0) || std::trunc(number) != number)
            return 0;
        const auto id = static_cast<kestrel::platform::TimerId>(number);
        // A timer of another module instance is not in this map; it is only cancelled below.
        if (auto found = timeouts->find(id); found != timeouts->end()) {
            found->second->dispose();
            timeouts->erase(found);
        }
        // erase answers 0 for an id that has fired, was cleared before or never came from
        // SetTimeout, so the platform timer is left alone and a second ClearTimeout does nothing.
        if (StartedTimers().erase(id))
            kestrel::platform::Platform::timers().clearTimeout(id);
        return 0;
    });
    Define(lua, "SetDebugKey", [](LuaState& l) {
        DebugExtraInfo::Instance().set_item(kestrel::luamodule::TextArg(l, 1),
                                            kestrel::luamodule::TextArg(l, 2));
        return 0;
    });
    Define(lua, "Re", [](LuaState&) {
        RetryWithNetwork::Notify();
        return 0;
    });
    // Kept for the scripts that call it; this host has no reference census to print.
    Define(lua, "PrintActiveReferences", [](LuaState&) { return 0; });

#if defined(GEMVALE_DEVELOPER)
    // A plain pointer is captured so that the closures depend on the game context and not on this
    // module object.
    GemvaleContext* context = &context_;
    Define(lua, "L", [](LuaState&) {
        SendLog::Instance().run([](bool success, const Value& result) {
            if (success)
                kestrel::Log.info("logsend", "Log sended, link = $(link)",
                                  Record{{"link", result}});
            else
                kestrel::Log.info("logsend", "Log send failed");
        });
        return 0;
    });
    Define(lua, "Hotkey", [context](LuaState& l) {
        kestrel::HotkeyManager* manager = context->hotkey();
        if (!manager)
            l.error("Hotkey: no hotkey manager in this run");
        const std::string shortcut = kestrel::luamodule::TextArg(l, 1);
        const kestrel::HotkeyManager::Shortcut parsed =
            kestrel::HotkeyManager::ParseShortcut(shortcut);
        std::shared_ptr<kestrel::LuaReference> action;
        // Lua's string test also accepts numbers, so a number such as 5 is ruled out here and ends
        // in the error below instead of being compiled as source.
        if (l.isString(2) && !l.isNumber(2)) {
            const int top = l.getTop();
            // The compiled chunk is on top of the stack just long enough to take a reference to
            // it; the old top is then restored.
            l.loadString(*l.toString(2));
            action = l.toReference(-1);
            l.setTop(top);
        } else if (l.isFunction(2)) {
            action = l.toReference(2);
        } else {
            l.error("Hotkey: expected a function or Lua source at argument 2, got " +
                    l.getTypeName(2));
        }
        const std::string where = "hotkey " + shortcut;
        manager->add(parsed.key, parsed.modifiers, [action, where] {
            // The binding can outlive the Lua state the action came from; the key then answers
            // false.
            if (!action->isValid())
                return false;
            LuaState& main = action->getLua();
            const int top = main.getTop();
            action->push(main);
            // The result is read only after a successful call, since an error text left on the
            // stack would count as true in Lua.
            const bool answer = main.pcall(0, 1, where) >= 0 && main.toBoolean(-1);
            main.setTop(top);
            return answer;
        });
        return 0;
    });
    Define(lua, "AdvanceTime", [](LuaState& l) {
        kestrel::WorldTime::Instance().advance(kestrel::luamodule::ToInt32(l.toNumber(1)));
        return 0;
    });
    Define(lua, "ResetTime", [](LuaState&) {
        kestrel::WorldTime::Instance().reset();
        return 0;
    });
    Define(lua, "ApplyPatches", [context](LuaState& l) {
        // Tested before the coroutine check, so without the flag the call logs and returns even on
        // the main state.
        const std::optional<std::string> project = kestrel::DeveloperData::ProjectPath();
        if (!project) {
            kestrel::Log.error("debug", "'project' variable is not set");
            return 0;
        }
        RequireCoroutine(l, "ApplyPatches");
        std::weak_ptr<kestrel::LuaContext> lua = context->mainLua();
        const std::string folder = kestrel::platform::LocalFiles::Join(*project, "data/patches");
        kestrel::PromisePtr all =
            kestrel::ReadDirectory::RunWithPromise(folder)->then([lua](const Value& entries) {
                auto files = std::make_shared<std::vector<std::string>>();
                for (const Value& entry : *entries.asArray())
                    files->push_back(entry.asString());
                // Plain string order: "10_b.lua" runs before "2_a.lua", so numbered patches need
                // leading zeros to run by number.
                std::sort(files->begin(), files->end());
                kestrel::PromisePtr done = kestrel::Promise::Create();
                RunPatches(lua, files, 0, std::make_shared<kestrel::ValueArray>(),
                           std::make_shared<std::optional<Value>>(), done);
                // Answering with a promise makes `all` wait for the last patch and not just for
                // the directory listing.
                return Value(done);
            });
        return l.yieldWithResumer(kestrel::PromiseLuaResumer::Make(all));
    });
    Define(lua, "SoundsReload", [context](LuaState& l) {
        const std::optional<Value> folder = kestrel::DeveloperData::Instance().read("audio_reload");
        if (!folder || !folder->isString() || folder->asString().empty())
            l.error("'audio_reload' not set");
        RequireCoroutine(l, "SoundsReload");
        return l.yieldWithResumer(kestrel::PromiseLuaResumer::Make(
            kestrel::AudioReload::Reload(*context, folder->asString())));
    });
    Define(lua, "CaptureAudioReload", [context](LuaState& l) {
        if (context->applicationFolder().empty())
            l.error("CaptureAudioReload: the application's folder is not known");
        // SoundsReload reads the same key on each call, so the captured folder counts from its
        // next call on.
        kestrel::DeveloperData::Instance().write("audio_reload",
                                                 Value(context->applicationFolder()));
        return 0;
    });
#endif
    lua.createTable();
    return 1;
}

}  // namespace match3
