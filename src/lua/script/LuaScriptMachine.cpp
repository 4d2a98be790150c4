/*
 * Runs one command at a time in a Lua coroutine and hands its outcome to a listener. eval ends a
 * command that is still running, prepares the new coroutine, resumes it and returns whether it is
 * still waiting. The completion callbacks may run inside eval or long after it, so they compare
 * their own coroutine with thread_ before they clear running_.
 */
#include "lua/script/LuaScriptMachine.h"

#if defined(GEMVALE_DEVELOPER)

#include "log/Logger.h"

namespace kestrel {

LuaScriptMachine::LuaScriptMachine(const std::shared_ptr<LuaContext>& lua) : lua_(lua) {}

LuaScriptMachine::~LuaScriptMachine() {
    if (thread_ && thread_->isValid()) {
        // Both callbacks capture this and the listener, so they are taken off before the disposal,
        // which would otherwise call the error one.
        thread_->setCompletionCallback(nullptr, nullptr);
        thread_->disposeThread();
    }
}

void LuaScriptMachine::requireGlobal(LuaState& thread, const char* module, const char* global) {
    const int top = thread.getTop();
    std::string failure;
    try {
        // Through the scripts' pcall, so that a module that does not load is no binding error.
        thread.getGlobal("pcall");
        thread.getGlobal("require");
        thread.pushString(module);
        thread.call(2, 2);
        // pcall left two results: its status at -2 and, at -1, the module or the error. setGlobal
        // pops the module; setTop below drops whatever remains on either path.
        if (thread.toBoolean(-2)) {
            thread.setGlobal(global);
        } else {
            failure = thread.toString(-1).value_or("");
            if (failure.empty())
                failure = "the module raised no message";
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    thread.setTop(top);
    if (!failure.empty() && !warned_) {
        warned_ = true;
        Log.warning("console", "The global $(global) is not set: $(reason)",
                    Record{{"global", global}, {"reason", failure}});
    }
}

bool LuaScriptMachine::eval(const std::string& code, IScriptListener& listener) {
    if (running_ && thread_) {
        IScriptListener* previous = task_;
        // The coroutine's error path tells the previous listener "terminated".
        thread_->disposeThread();
        running_ = false;
        if (previous)
            previous->onScriptError(Value("script still running, terminated"));
    }
    task_ = &listener;
    std::shared_ptr<LuaContext> lua = lua_.lock();
    if (!lua || !lua->isValid()) {
        listener.onScriptError(Value("the script machine's Lua context is gone"));
        return false;
    }
    // "1 + 2" is compiled as "return 1 + 2", while "do x = 1 end" stays as it is.
    const std::string source = code.rfind("do", 0) == 0 ? code : "return " + code;
    std::shared_ptr<LuaState> thread = lua->newThread(ThreadName);
    lua->pop();
    thread_ = thread;
    requireGlobal(*thread, "core.debug", "dbg");
    requireGlobal(*thread, "core.dev", "dev");
    running_ = true;
    try {
        thread->loadNamedString(ChunkName, source);
    } catch (const std::exception&) {
        running_ = false;
        thread->disposeThread();
        listener.onScriptError(Value(std::current_exception()));
        return false;
    }
    // Weak, since a coroutine holding a shared pointer to itself in its own callback would never
    // be freed.
    std::weak_ptr<LuaState> weak = thread;
    IScriptListener* task = &listener;
    thread->setCompletionCallback(
        [this, weak, task](LuaState& done) {
            ValueArray results;
            const int top = done.getTop();
            for (int i = 1; i <= top; ++i)
                results.push_back(Value(done.dumps(i)));
            // Cleared before the listener hears the result, so that a new eval made from there
            // does not count this command as running.
            if (thread_ == weak.lock())
                running_ = false;
            task->onScriptResult(Value(std::move(results)));
            if (std::shared_ptr<LuaState> own = weak.lock())
                own->disposeThread();
        },
        [this, weak, task](LuaState&, const LuaError& error) {
            if (thread_ == weak.lock())
                running_ = false;
            task->onScriptError(Value::error(error));
            if (std::shared_ptr<LuaState> own = weak.lock())
                own->disposeThread();
        });
    thread->scheduleResume(0);
    thread->perform();
    // False when the command finished within perform, or when a listener called from there has
    // started another one.
    return running_ && thread_ == thread;
}

}  // namespace kestrel

#endif
