#pragma once
// The script machine of the developer console and the page's developer commands: evaluates
// one-line Lua commands in a coroutine "console" of the application's Lua context while the
// game keeps running. An expression's values come back (a command not starting with "do" gets
// "return " in front), each as LuaState::dumps gives it; errors name the chunk "command". A
// command that waits (on a promise, through a resumer) reports on a later frame, and a new
// command ends a running one: its listener hears "terminated" and then "script still
// running, terminated".
//
// Each command's coroutine first requires "core.debug" as the global dbg and "core.dev" as the
// global dev (globals of the whole context). A module that does not load leaves its global
// unset, and the first such failure of a machine is logged as a warning (sender "console").
//
// The machine holds its context weakly: once the context is gone, every command is refused
// with "the script machine's Lua context is gone".
//
// Developer builds only.

#if defined(GEMVALE_DEVELOPER)

#include <memory>
#include <string>

#include "lua/LuaContext.h"
#include "script/IScriptMachine.h"

namespace kestrel {

class LuaScriptMachine : public IScriptMachine {
public:
    static constexpr const char* ThreadName = "console";
    static constexpr const char* ChunkName = "=command";

    explicit LuaScriptMachine(const std::shared_ptr<LuaContext>& lua);
    // Ends a running command without telling its listener.
    ~LuaScriptMachine() override;
    LuaScriptMachine(const LuaScriptMachine&) = delete;
    LuaScriptMachine& operator=(const LuaScriptMachine&) = delete;

    bool eval(const std::string& code, IScriptListener& listener) override;

    bool running() const { return running_; }
    const std::shared_ptr<LuaState>& thread() const { return thread_; }
    IScriptListener* task() const { return task_; }

private:
    void requireGlobal(LuaState& thread, const char* module, const char* global);

    std::weak_ptr<LuaContext> lua_;
    bool running_ = false;
    std::shared_ptr<LuaState> thread_;
    IScriptListener* task_ = nullptr;
    bool warned_ = false;
};

}  // namespace kestrel

#endif
