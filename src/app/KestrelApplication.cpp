#include "app/KestrelApplication.h"

#include "app/UncaughtErrorHandler.h"
#include "async/Async.h"
#include "async/GreenThreadScheduler.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "log/RotationFileLog.h"
#include "log/RotationInMemLog.h"
#include "log/TraceLog.h"
#include "promise/Promise.h"

namespace kestrel {
namespace {

// The handlers ConfigureLog installed; they leave Log before they are destroyed, also at exit.
struct InstalledLog {
    ~InstalledLog() { clear(); }
    void clear() {
        ILogBuffer* buffer = Log.getLogBuffer();
        if (buffer && (buffer == memory.get() || buffer == file.get()))
            Log.setLogBuffer(nullptr);
        if (trace)
            Log.removeHandler(trace.get());
        if (memory)
            Log.removeHandler(memory.get());
        if (file)
            Log.removeHandler(file.get());
        trace.reset();
        memory.reset();
        file.reset();
    }

    std::unique_ptr<TraceLog> trace;
    std::unique_ptr<RotationInMemLog> memory;
    std::unique_ptr<RotationFileLog> file;
};

InstalledLog& installed() {
    static InstalledLog log;
    return log;
}

}  // namespace

void KestrelApplication::ConfigureLog(bool developer, bool web) {
    RemoveLog();
    InstalledLog& log = installed();
    if (developer) {
        log.trace = std::make_unique<TraceLog>();
        Log.addHandler(log.trace.get());
    }
    if (web) {
        log.memory = std::make_unique<RotationInMemLog>(LogBufferSize, 3);
        Log.addHandler(log.memory.get());
        Log.setLogBuffer(log.memory.get());
    } else {
        log.file = std::make_unique<RotationFileLog>(LogBufferSize, 3);
        Log.addHandler(log.file.get());
        Log.setLogBuffer(log.file.get());
    }
}

void KestrelApplication::RemoveLog() {
    installed().clear();
}

void KestrelApplication::initialize() {
    if (initialized_)
        throw Error("already initialized");
    Async::Instance().registerPermanent([] { return Promise::Process(); });
    initialized_ = true;
}

void KestrelApplication::onFrame() {
    try {
        GreenThreadScheduler::Instance().processFrame();
    } catch (...) {
        UncaughtErrorHandler::handle(std::current_exception());
    }
    try {
        Async::Instance().process();
    } catch (...) {
        UncaughtErrorHandler::handle(std::current_exception());
    }
}

}  // namespace kestrel
