#pragma once
// The two errors of level reading. Both carry a short machine code and a message and derive
// from the base error class (not KestrelError), so creating one logs nothing.
//   LevelParseError: structure and identifier problems.
//   LevelDataError: values out of range and unrecognised input.

#include <string>

#include "error/Error.h"

namespace match3 {

class LevelError : public kestrel::Error {
public:
    LevelError(std::string code, const std::string& message, std::string kind)
        : kestrel::Error(message, std::move(kind)), code_(std::move(code)) {}
    const std::string& code() const { return code_; }
    std::string toString() const override { return kind() + " " + code_ + ": " + what(); }

private:
    std::string code_;
};

class LevelParseError : public LevelError {
public:
    LevelParseError(std::string code, const std::string& message)
        : LevelError(std::move(code), message, "LevelParseError") {}
};

class LevelDataError : public LevelError {
public:
    LevelDataError(std::string code, const std::string& message)
        : LevelError(std::move(code), message, "LevelDataError") {}
};

}  // namespace match3
