#pragma once
// Runs a program with its arguments: Run waits for its exit status, Start runs it beside the
// application. The program is started directly, never through a shell, so no argument is
// ever read as shell syntax; a program name without a "/" is looked up on PATH. Process
// launching is a developer power: release builds (and the web build) refuse it.
//
// A started program's standard input is a pipe whose writing end is closed at once, so it
// reads an immediate end of input; its standard output and error are read on a platform timer
// every PollMs, each chunk handed on as it arrives. Once the program has exited, what its
// streams still hold is handed on, each stream's close is told (output first), and then its
// exit status.
//
// Capture runs a program the same way and gathers its standard output up to a bound; what
// comes beyond the bound is still read (so the program never stalls on a full pipe) but
// dropped, and the result says so.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::platform {

struct ProcessEvents {
    std::function<void(const std::string& chunk)> onOutput;
    std::function<void(const std::string& chunk)> onError;
    // A stream ended: false for standard output, true for standard error.
    std::function<void(bool errorStream)> onClose;
    // The exit status (128 + signal number for a program ended by a signal).
    std::function<void(int status)> onExit;
};

class RunningProcess;

struct CapturedOutput {
    // The exit status (128 + signal number for a program ended by a signal).
    int status = 0;
    // The first bytes of the standard output, at most the bound given to Capture.
    std::string output;
    // Whether the program wrote more than the bound.
    bool truncated = false;
};

struct ProcessLauncher {
    static constexpr int64_t PollMs = 20;

    // The exit status (128 + signal number for a program ended by a signal); raises
    // kestrel::Error when the program cannot be started or launching is not built.
    static int Run(const std::vector<std::string>& argv);
    // Starts the program and returns at once; raises kestrel::Error as Run does. The events
    // come from platform timers, never inside this call. The process keeps itself until its
    // exit has been told.
    static std::shared_ptr<RunningProcess> Start(const std::vector<std::string>& argv,
                                                 ProcessEvents events);
    // As Start; the standard error is read and dropped, and `done` gets the standard output
    // (at most maxOutput bytes) with the exit status once the program has exited.
    static std::shared_ptr<RunningProcess> Capture(const std::vector<std::string>& argv,
                                                   size_t maxOutput,
                                                   std::function<void(const CapturedOutput&)> done);
};

class RunningProcess {
public:
    virtual ~RunningProcess() = default;
    virtual bool exited() const = 0;
};

}  // namespace kestrel::platform
