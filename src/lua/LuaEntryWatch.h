#pragma once
// The watch over one context's entries: the host's calls and resumes into its scripts. The
// application's scripts are trusted content and run without an instruction budget or memory
// cap (only level scripts have them, LuaSandbox), so that no long load or build is cut short;
// a script caught in a loop would hang the host without a word. The watch names it instead:
// an entry that has run past its limit (a few seconds) logs one warning with the entry's
// function and the stack at that moment, then runs on. A count hook looks at the clock every
// HookStep instructions; a context under a sandbox has the sandbox's hook instead.

#include <chrono>
#include <cstdint>

struct lua_State;
struct lua_Debug;

namespace kestrel {

class LuaEntryWatch {
public:
    static constexpr double DefaultLimitSeconds = 3;
    static constexpr int HookStep = 1 << 20;

    // Installs the hook on the context's main state; its coroutines inherit it.
    explicit LuaEntryWatch(lua_State* main);

    void setLimit(double seconds) { limit_ = std::chrono::duration<double>(seconds); }
    // For a context under a sandbox, which bounds its entries by its own budget: the watch
    // reads no clock from then on.
    void stop() { stopped_ = true; }

    // The outermost entry starts the clock; nested ones keep it.
    class Scope {
    public:
        explicit Scope(LuaEntryWatch& watch) : watch_(watch) {
            if (watch_.depth_++ == 0 && !watch_.stopped_) {
                watch_.start_ = std::chrono::steady_clock::now();
                watch_.warned_ = false;
            }
        }
        ~Scope() { --watch_.depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LuaEntryWatch& watch_;
    };

private:
    static void Hook(lua_State* L, lua_Debug* ar);
    void check(lua_State* L);

    std::chrono::duration<double> limit_{DefaultLimitSeconds};
    std::chrono::steady_clock::time_point start_{};
    int depth_ = 0;
    bool warned_ = false;
    bool stopped_ = false;
};

}  // namespace kestrel
