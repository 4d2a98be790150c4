/*
 * Keeps one session id and the time of the last watch, and mirrors both to a local record.
 * startTracking restores or replaces the stored session and sets off a chain of one-shot timers.
 * Each watch arms the next timer, replaces the session if the period has passed, and saves.
 * Application state changes pause and resume this through active_. Listeners hear of a session
 * through notify, or through a queued call when they join late.
 */
#include "app/Session.h"

#include <cmath>

#include "async/Async.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "serialize/JsonParser.h"

namespace kestrel {
namespace {

constexpr const char* kSender = "session";

}  // namespace

Session& Session::Instance() {
    static Session instance;
    return instance;
}

Session::~Session() {
    *alive_ = false;
    if (timer_)
        platform::Platform::timers().clearTimeout(timer_);
    if (stateCallback_)
        Application::Instance().unregisterStateCallback(stateCallback_);
}

void Session::resetForTesting() {
    if (timer_)
        platform::Platform::timers().clearTimeout(timer_);
    if (stateCallback_)
        Application::Instance().unregisterStateCallback(stateCallback_);
    // Replacing the flag expires the weak pointers held by pending timers and queued first calls,
    // so they do nothing when they run.
    alive_ = std::make_shared<bool>(true);
    started_ = hasSession_ = active_ = unexpectedExit_ = false;
    sessionId_ = lastWatch_ = 0;
    resetSeconds_ = 0;
    timer_ = 0;
    stateCallback_.reset();
    listeners_.clear();
}

bool Session::periodPassed(int64_t now) const {
    // The limit itself still belongs to the old session: with lastWatch_ 1000000 and a period of
    // 60 s, 1060000 has not passed and 1060001 has.
    return static_cast<double>(now) > static_cast<double>(lastWatch_) + resetSeconds_ * 1000;
}

void Session::startTracking(double resetSeconds) {
    if (started_)
        throw Error("session tracking already started");
    started_ = true;
    resetSeconds_ = resetSeconds;
    unexpectedExit_ = false;
    stateCallback_ = Application::Instance().registerStateCallback(
        [this](const ApplicationState& state) { onStateChange(state); });

    bool storedActive = false;
    bool stored = false;
    int64_t storedId = 0, storedWatch = 0;
    try {
        for (const auto& [key, text] :
             platform::LocalRecords::current().read(RECORD_NAME, LOCAL_PATH)) {
            if (key != RECORD_KEY)
                continue;
            Value value = JsonParser::parse(text);
            if (!value.isRecord())
                break;
            const Value* id = value.asRecord()->find("id");
            const Value* watched = value.asRecord()->find("lastWatch");
            const Value* active = value.asRecord()->find("active");
            // A record without a numeric id and lastWatch counts as absent and leads to a new
            // session, while a missing "active" merely reads as false.
            if (!id || !id->isNumber() || !watched || !watched->isNumber())
                break;
            stored = true;
            storedId = static_cast<int64_t>(id->asNumber());
            storedWatch = static_cast<int64_t>(watched->asNumber());
            storedActive = active && active->isBool() && active->asBool();
        }
    } catch (const Error& e) {
        Log.warning(kSender, "Session record unreadable: $(error)", Record{{"error", e.message()}});
        stored = false;
    }

    int64_t current = now();
    if (stored) {
        sessionId_ = storedId;
        lastWatch_ = storedWatch;
        hasSession_ = true;
        if (storedActive) {
            unexpectedExit_ = true;
            Log.warning(kSender, "Last session was not correctly shut down!");
            // lastWatch_ must still hold the stored time here, as both branches below overwrite
            // it. Dividing the seconds by 6 gives tenths of a minute, cut to a whole number:
            // 100000 ms is 100 s, 16 tenths, reported as 1.6.
            double tenths = std::trunc(static_cast<double>(current - lastWatch_) / 1000 / 6);
            Analytics::Instance().send("Error.UnexpectedExit",
                                       Record{{"elapsed_minutes", tenths / 10}});
        }
        if (periodPassed(current)) {
            startSession(current);
        } else {
            lastWatch_ = current;
            Log.trace(kSender, "Restored session: $(session)", Record{{"session", sessionId_}});
            notify();
        }
    } else {
        startSession(current);
    }
    active_ = true;
    // Saved as active at once, so that a run ending before its first watch is also noticed at the
    // next start.
    writeRecord();
    startTimer();
}

void Session::startSession(int64_t now) {
    hasSession_ = true;
    sessionId_ = now;
    lastWatch_ = now;
    Log.trace(kSender, "Started session: $(session)", Record{{"session", sessionId_}});
    notify();
}

void Session::notify() {
    // Listeners may add or remove others while being called. The copy keeps the walk valid, and
    // one removed during it is still called this time.
    std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners)
        (*listener)(sessionId_);
}

void Session::addListener(const Listener& listener) {
    // Listeners are compared by pointer, so two MakeListener results are different even for the
    // same function.
    for (const Listener& known : listeners_)
        if (known == listener)
            return;
    listeners_.push_back(listener);
    if (!hasSession_)
        return;
    // The call runs later, when this object may be gone or the listener removed, so both are
    // checked again. It passes the id current at that time, not the one at registration.
    std::weak_ptr<bool> alive = alive_;
    Async::Instance().register_once(Async::MakeOnce([this, alive, listener] {
        if (alive.expired() || !*alive.lock())
            return;
        for (const Listener& known : listeners_)
            if (known == listener) {
                (*listener)(sessionId_);
                return;
            }
    }));
}

void Session::removeListener(const Listener& listener) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (*it == listener) {
            listeners_.erase(it);
            return;
        }
}

void Session::resetSession() {
    startSession(now());
}

void Session::startTimer() {
    std::weak_ptr<bool> alive = alive_;
    timer_ = platform::Platform::timers().setTimeout(WatchPeriodMs, [this, alive] {
        if (alive.expired())
            return;
        timer_ = 0;
        // Returning without a new timer ends the chain while the application is not active;
        // onStateChange starts it again through watch.
        if (Application::Instance().getState() != &ApplicationState::Active)
            return;
        watch();
    });
}

void Session::watch() {
    if (!active_) {
        Log.trace(kSender, "Application reactivated");
        active_ = true;
    }
    // On reactivation an earlier timer may still be pending, and leaving it would keep two chains
    // running.
    if (timer_)
        platform::Platform::timers().clearTimeout(timer_);
    startTimer();
    int64_t current = now();
    // The check has to come before lastWatch_ is moved to now, or the absence would measure as
    // zero.
    if (periodPassed(current))
        startSession(current);
    lastWatch_ = current;
    writeRecord();
}

void Session::onStateChange(const ApplicationState& state) {
    if (&state == &ApplicationState::Inactive) {
        // lastWatch_ is left alone, so an absence counts from the last watch and not from the
        // moment of deactivation.
        if (active_) {
            Log.trace(kSender, "Application deactivated");
            active_ = false;
            writeRecord();
        }
    } else if (!active_) {
        watch();
    }
}

void Session::writeRecord() {
    Record record{{"active", active_},
                  {"id", Value(static_cast<double>(sessionId_))},
                  {"lastWatch", Value(static_cast<double>(lastWatch_))}};
    // A failed write is only logged; tracking goes on with the values in memory.
    try {
        platform::LocalRecords::current().write(RECORD_NAME, LOCAL_PATH,
                                                {{RECORD_KEY, JsonText::compact(Value(record))}});
    } catch (const Error& e) {
        Log.warning(kSender, "Session record not written: $(error)",
                    Record{{"error", e.message()}});
    }
}

}  // namespace kestrel
