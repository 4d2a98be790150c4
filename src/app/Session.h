#pragma once
// Tells play sessions apart and notices when the previous run ended badly. A session is
// named by its start time (milliseconds since 1970 UTC); it lasts while the player comes back
// within the reset period and is replaced after a longer absence. Its state lives in the
// local record "gemvale/session" (path "/", key "session": active, id, lastWatch), so it
// survives restarts within the period; a record still marked active at start-up means the
// previous run ended without being deactivated ("Error.UnexpectedExit").
//
// While the application is active a watch runs every 30 s (and on reactivation): it starts
// a new session after more than the reset period without a watch, then writes the record.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "analytics/Analytics.h"
#include "lifecycle/Application.h"
#include "platform/LocalRecords.h"
#include "platform/Platform.h"
#include "platform/WallClock.h"

namespace kestrel {

class Session {
public:
    static constexpr const char* RECORD_NAME = "gemvale/session";
    static constexpr const char* LOCAL_PATH = "/";
    static constexpr const char* RECORD_KEY = "session";
    static constexpr int64_t WatchPeriodMs = 30000;

    using Listener = std::shared_ptr<const std::function<void(int64_t sessionId)>>;
    static Listener MakeListener(std::function<void(int64_t)> fn) {
        return std::make_shared<const std::function<void(int64_t)>>(std::move(fn));
    }

    static Session& Instance();
    // The services are read when used, so a test may install its own first.
    Session() = default;
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts tracking, once; a second call raises.
    void startTracking(double resetSeconds);
    // A listener already registered is not added again. When a session exists, the new
    // listener is also called once at the next drain of the asynchronous queue.
    void addListener(const Listener& listener);
    void removeListener(const Listener& listener);
    // Starts a new session now and tells every listener.
    void resetSession();

    bool wasUnexpectedExit() const { return unexpectedExit_; }
    void resetUnexpectedExit() { unexpectedExit_ = false; }

    bool hasSession() const { return hasSession_; }
    int64_t sessionId() const { return sessionId_; }
    int64_t lastWatch() const { return lastWatch_; }
    bool isActive() const { return active_; }

    // Tests only: back to not started, with no session, listener or pending watch.
    void resetForTesting();

private:
    int64_t now() const { return platform::WallClock::current().epochMs(); }
    bool periodPassed(int64_t now) const;
    void readRecord();
    void writeRecord();
    void startSession(int64_t now);
    void notify();
    void watch();
    void startTimer();
    void onStateChange(const ApplicationState& state);

    bool started_ = false;
    bool hasSession_ = false;
    int64_t sessionId_ = 0;
    int64_t lastWatch_ = 0;
    bool active_ = false;
    double resetSeconds_ = 0;
    bool unexpectedExit_ = false;
    platform::TimerId timer_ = 0;
    Application::StateCallback stateCallback_;
    std::vector<Listener> listeners_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kestrel
