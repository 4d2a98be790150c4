#pragma once
// Limits for a context that runs scripts from outside: an instruction budget that the owner
// renews before each entry into Lua, and a cap on the bytes the Lua state holds. Past either
// limit every further instruction or allocation fails as a Lua error, so a script that catches
// the error cannot go on, and failure() names what was exceeded and where.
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

    // A fresh instruction budget; a limit already exceeded stays exceeded.
    void renewBudget();
    // Empty while no limit was exceeded.
    const std::string& failure() const;
    size_t bytesInUse() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace kestrel
