#pragma once
// The error of the Lua binding: an interpreter status (or 3 for the binding's own failures)
// and the message, which for run-time errors carries the traceback.

#include <string>

#include "error/Error.h"

namespace kestrel {

class LuaError : public Error {
public:
    static constexpr int Memory = 1;
    static constexpr int Syntax = 2;
    static constexpr int Runtime = 3;
    static constexpr int ErrError = 4;
    static constexpr int GC = 5;

    LuaError(int code, const std::string& message) : Error(message, "LuaError"), code_(code) {}

    int code() const { return code_; }
    // "lua_mem", "lua_syntax", "lua_run", "lua_err", "lua_gc", else "lua_" and the code.
    std::string getWhat() const;
    std::string toString() const override { return getWhat() + ": " + what(); }

private:
    int code_;
};

}  // namespace kestrel
