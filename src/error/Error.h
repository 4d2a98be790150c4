#pragma once
// The base error class of the system. Its message is the text given to the constructor;
// `kind` names the error class as the scripting side reports it ("Error", "TypeError", ...).

#include <stdexcept>
#include <string>

namespace kestrel {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, std::string kind = "Error")
        : std::runtime_error(message), kind_(std::move(kind)) {}

    const std::string& kind() const { return kind_; }
    std::string message() const { return what(); }
    // The error's text for reports: kind, a colon, a blank and the message.
    virtual std::string toString() const { return kind_ + ": " + what(); }

private:
    std::string kind_;
};

class TypeError : public Error {
public:
    explicit TypeError(const std::string& message) : Error(message, "TypeError") {}
};

class RangeError : public Error {
public:
    explicit RangeError(const std::string& message) : Error(message, "RangeError") {}
};

// Inside a catch block: the message of the exception being handled, "unknown error" for one
// that is no std::exception.
inline std::string CurrentErrorText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace kestrel
