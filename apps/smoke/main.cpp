// Smoke program: starts the framework on the headless host, waits on a wall-clock promise
// across frames and reports how many frames it took.
#include <cstdio>

#include "app/KestrelApplication.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "log/UncaughtErrorHandler.h"
#include "platform/headless/HeadlessHost.h"
#include "promise/Promise.h"

namespace {

// Prints every log line to standard output.
class StdoutLog : public kestrel::ILogHandler {
public:
    bool willAccept(const kestrel::LogLevel&) override { return true; }
    void log(const kestrel::LogLevel& level, std::string_view sender, std::string_view tmpl,
             const kestrel::Value& data) override {
        // A string_view need not end in a null character, so the sender is printed with an
        // explicit length, which printf takes as an int.
        std::printf("%s %.*s:%s\n", level.name(), static_cast<int>(sender.size()), sender.data(),
                    kestrel::DebugFormat::FormatMessage(tmpl, data).c_str());
    }
};

}  // namespace

int main() {
    StdoutLog out;
    // Added before the application is initialized, so that lines logged during start-up are
    // printed too.
    kestrel::Log.addHandler(&out);
    kestrel::platform::HeadlessHost host;
    kestrel::KestrelApplication app;
    app.initialize();
    // The handler holds app by reference and runs it from the host's frames, so app must outlive
    // the ticks below.
    host.setFrameHandler([&] { app.onFrame(); });
    host.setUncaughtErrorHandler(
        [](std::exception_ptr e) { kestrel::UncaughtErrorHandler::handle(e); });

    bool done = false;
    kestrel::Promise::WallClockDelay(0.1)->then([&](const kestrel::Value& seconds) {
        kestrel::Log.info("app", "Delay of $(seconds) s fulfilled",
                          kestrel::Record{{"seconds", seconds}});
        done = true;
        return kestrel::Value();
    });
    // The frame limit ends the wait when the promise is never fulfilled; done then stays false and
    // the program exits with 1.
    while (!done && host.frameCount() < 100)
        host.tick(16);
    std::printf("smoke: %s after %lld frames of the headless host\n", done ? "ok" : "FAILED",
                static_cast<long long>(host.frameCount()));
    // The log is global but the handler lives on this stack frame, so it is removed before main
    // returns.
    kestrel::Log.removeHandler(&out);
    return done ? 0 : 1;
}
