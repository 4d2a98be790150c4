#pragma once
// The framework object: installs the log handlers, registers promise processing with the
// asynchronous queue and does the per-frame work of green threads and the queue. Errors that
// escape that work go to the uncaught-error handler; the application carries on.

namespace kestrel {

class KestrelApplication {
public:
    // Installs the log handlers on Log: a TraceLog when developer, then a
    // RotationInMemLog(1048576, 3) for the web build or a RotationFileLog(1048576, 3) otherwise,
    // which also becomes Log's buffer. Calling it again replaces what an earlier call installed.
    static void ConfigureLog(bool developer, bool web);
    // Removes and destroys what ConfigureLog installed (at exit, and between tests).
    static void RemoveLog();

    // Registers Promise::Process as a permanent function of the asynchronous queue; a second
    // call fails with "already initialized".
    void initialize();
    bool initialized() const { return initialized_; }

    // One frame: the green threads' frame, then a drain of the asynchronous queue; an error
    // raised by either is logged by the uncaught-error handler and the rest of the frame runs.
    void onFrame();

    static constexpr int LogBufferSize = 1048576;

private:
    bool initialized_ = false;
};

}  // namespace kestrel
