#pragma once
// The native half of the extension for tests and developer builds, played from a script: per
// context type, each native function's answers (a value, an error, or a pending request whose
// "$async_result" comes a given number of milliseconds later, or never), status events sent
// at given milliseconds after the context opened, and contexts that fail to open. Every call
// is kept with its arguments (their kinds included). Timed events come from platform timers,
// so they arrive between frames like the device's. Release builds never install it.
//
// A function's answers are taken in order and the last one repeats; a function without
// answers raises like a function the context does not have, or answers null when the script
// says so. The record read from a file is
// one JSON object (NativeScriptReader reads it).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/NativeExtension.h"

namespace kestrel::platform {

class ScriptedNativeExtension : public NativeExtension {
public:
    struct Answer {
        enum class Kind { Value, Error, Pending };
        Kind kind = Kind::Value;
        NativeValue value;
        // The error's message.
        std::string error;
        // A pending request's answer: "$async_result" with "id$status$format$data", sent
        // afterMs after the call; none when not answered.
        bool answered = true;
        int64_t afterMs = 0;
        int status = 1;
        int format = 0;
        std::string data;

        static Answer Of(NativeValue value);
        static Answer Fail(std::string message);
        static Answer Later(int64_t afterMs, int status, int format, std::string data);
        static Answer Never();
    };
    struct Status {
        int64_t atMs = 0;
        std::string code;
        std::string level;
    };
    struct Context {
        // Not empty: opening the context fails with this message.
        std::string openError;
        std::map<std::string, std::vector<Answer>> answers;
        std::vector<Status> statuses;
    };
    struct Script {
        std::string extensionId;
        std::map<std::string, Context> contexts;
        // Set: a function without answers answers null and is reported here (to be logged)
        // instead of raising, so a whole program can run on a script of the answers that
        // matter.
        std::function<void(const std::string& context, const std::string& function)> unscripted;
        // Set: told of every context that opens (to be logged).
        std::function<void(const std::string& context)> opened;
    };
    struct Call {
        std::string context;
        std::string name;
        std::vector<NativeValue> args;
    };

    explicit ScriptedNativeExtension(Script script);
    ~ScriptedNativeExtension() override;
    ScriptedNativeExtension(const ScriptedNativeExtension&) = delete;
    ScriptedNativeExtension& operator=(const ScriptedNativeExtension&) = delete;

    std::shared_ptr<INativeContext> open(const std::string& extensionId,
                                         const std::string& contextType) override;

    // Sends a status event to every open context of the type, now.
    void emit(const std::string& contextType, const std::string& code, const std::string& level);

    const std::vector<Call>& calls() const;
    // The names of the calls made to contexts of the type, in order.
    std::vector<std::string> callNames(const std::string& contextType) const;
    // How many times a context of the type was asked to open (failed opens included).
    int opens(const std::string& contextType) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace kestrel::platform
