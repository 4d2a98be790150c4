#pragma once
// Limits for a context that runs scripts from outside: an instruction budget that the owner
// renews before each entry into Lua, and a cap on the bytes the Lua state holds. Past either
// limit every further instruction or allocation fails as a Lua error, so a script that catches
// the error cannot go on, and failure() names what was exceeded and where.
//
// The count hook does not run inside finalisers, nor inside a C function: bound() therefore
// runs every finaliser a script sets on a coroutine of its own, where the hook runs, and
// replaces the string library's pattern functions with counted ones charged to the budget.
// What the host holds for a script (hold) counts against the same cap.
//
// Install it on a fresh context, before any coroutine exists (coroutines inherit the hook);
// it must outlive the context's Lua state, whose closing still frees through it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kestrel {

class LuaContext;

class LuaSandbox {
public:
    LuaSandbox(LuaContext& context, int64_t instructionBudget, size_t memoryCap);
    ~LuaSandbox();
    LuaSandbox(const LuaSandbox&) = delete;
    LuaSandbox& operator=(const LuaSandbox&) = delete;

    // After the base and string libraries are open: bounds their finalisers and patterns.
    void bound(LuaContext& context);
    // A fresh instruction budget; a limit already exceeded stays exceeded.
    void renewBudget();
    // Charges work the host does for the script as instructions: false, with the failure
    // set, once the budget is spent.
    bool charge(int64_t instructions);
    // Counts bytes the host keeps on behalf of the script against the cap: false, with the
    // failure set, when they do not fit. release gives them back.
    bool hold(size_t bytes);
    void release(size_t bytes);
    // Empty while no limit was exceeded.
    const std::string& failure() const;
    size_t bytesInUse() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace kestrel
