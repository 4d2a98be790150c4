/*
 * Starts a process and turns its exit into a promise, with its output traced on the way.
 */
#include "shell/debug/ScriptRunner.h"

#if defined(GEMVALE_DEVELOPER)

#include "log/Logger.h"
#include "platform/ProcessLauncher.h"
#include "promise/Promise.h"

namespace kestrel {

PromisePtr ScriptRunner::Run(const std::vector<std::string>& argv) {
    PromisePtr result = Promise::Create();
    platform::ProcessEvents events;
    events.onOutput = [](const std::string& chunk) {
        Log.trace("run", "> $(data)", Record{{"data", chunk}});
    };
    // The callback holds the promise, which keeps it alive until the process ends.
    events.onExit = [result](int status) {
        if (status == 0)
            result->resolve(Value(true));
        else
            result->reject(Value(status));
    };
    // A launch failure becomes a rejection, so the caller has one place to handle errors.
    try {
        platform::ProcessLauncher::Start(argv, std::move(events));
    } catch (const std::exception& e) {
        result->reject(Value(std::string(e.what())));
    }
    return result;
}

}  // namespace kestrel

#endif
