#pragma once
// Errors of the engine. EngineExternalError: bad input, data or a call in the wrong state
// (creating one logs a warning, sender "error"). EngineInternalError: a broken invariant,
// id "assertion_failed", nothing logged.

#include <string>

#include "error/Error.h"

namespace match3 {

class EngineError : public kestrel::Error {
public:
    EngineError(std::string what, const std::string& why, std::string kind)
        : kestrel::Error(why, std::move(kind)), what_(std::move(what)) {}
    // The machine id (the error's `what`; std::exception owns the name what()).
    const std::string& code() const { return what_; }
    std::string why() const { return what(); }

private:
    std::string what_;
};

class EngineExternalError : public EngineError {
public:
    EngineExternalError(std::string what, const std::string& why);
};

class EngineInternalError : public EngineError {
public:
    static constexpr const char* AssertionFailed = "assertion_failed";
    explicit EngineInternalError(const std::string& why)
        : EngineError(AssertionFailed, why, "EngineInternalError") {}
};

}  // namespace match3
