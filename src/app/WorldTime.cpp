/*
 * Derives game time by adding a stored offset in seconds to the device clock. The offset is loaded
 * from the preferences at construction, and later changes go through set_offset, which saves them.
 * try_correct asks the installed source for the server's time and feeds the answer to
 * adjust_from_servertime.
 */
#include "app/WorldTime.h"

#include <cmath>

#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "platform/WallClock.h"
#include "promise/Promise.h"

namespace kestrel {
namespace {

WorldTime::ServerTimeSource& Source() {
    static WorldTime::ServerTimeSource source;
    return source;
}

int32_t Wrap(int64_t value) {
    // Keeps the low 32 bits, so 2147483648 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

}  // namespace

WorldTime& WorldTime::Instance() {
    static WorldTime instance(UserPrefs::Instance());
    return instance;
}

WorldTime::WorldTime(UserPrefs& prefs) : prefs_(prefs) {
    std::optional<Value> stored = prefs_.read(OffsetKey);
    if (stored && stored->isNumber() && std::isfinite(stored->asNumber()))
        offset_ = Wrap(static_cast<int64_t>(std::trunc(stored->asNumber())));
}

void WorldTime::SetServerTimeSource(ServerTimeSource source) {
    Source() = std::move(source);
}

int32_t WorldTime::getTimestamp() const {
    return Wrap(platform::WallClock::current().epochMs() / 1000 + offset_);
}

double WorldTime::getFloatTimestamp() const {
    return static_cast<double>(platform::WallClock::current().epochMs()) / 1000.0 + offset_;
}

void WorldTime::advance(int32_t seconds) {
    set_offset(Wrap(static_cast<int64_t>(offset_) + seconds));
}

void WorldTime::set_offset(int32_t offset) {
    // Written first, so a write that raises leaves the offset in memory unchanged.
    prefs_.write(OffsetKey, Value(offset));
    offset_ = offset;
}

void WorldTime::adjust_from_servertime(int64_t serverTime) {
    const int64_t device = platform::WallClock::current().epochMs() / 1000;
    // Measured against the bare device clock, so an earlier offset has no influence. The window's
    // limits are exclusive: a difference of exactly TrustedWindowSeconds is stored, a smaller one
    // resets the offset to 0.
    const int64_t difference = serverTime - device;
    set_offset(difference > -TrustedWindowSeconds && difference < TrustedWindowSeconds
                   ? 0
                   : Wrap(difference));
}

PromisePtr WorldTime::try_correct() {
    PromisePtr asked;
    try {
        if (!Source())
            throw Error("no game server to ask");
        asked = Source()();
    } catch (const std::exception& e) {
        // A missing source or a std::exception from it becomes a rejection, so it is logged by the
        // same handler as a failed request.
        asked = Promise::Reject(Value(std::string(e.what())));
    }
    // The rejection handler here covers only the request itself; an error thrown while handling
    // the answer reaches the next then.
    PromisePtr answered = asked->then(
        [this](const Value& time) {
            if (!time.isNumber() || !std::isfinite(time.asNumber()))
                throw Error("the server time is not a number");
            adjust_from_servertime(static_cast<int64_t>(std::trunc(time.asNumber())));
            trusted_ = true;
            return Value();
        },
        [](const Value& reason) {
            Log.warning("worldtime", "unable to adjust the time: $(err)",
                        Record{{"err", DebugFormat::Format(reason)}});
            return Value();
        });
    // A malformed answer fails like an unreachable server.
    answered = answered->then({}, [](const Value& reason) {
        Log.warning("worldtime", "unable to adjust the time: $(err)",
                    Record{{"err", DebugFormat::Format(reason)}});
        return Value();
    });
    // Limits the caller's wait only: an answer arriving after the delay still adjusts the offset.
    return Promise::Race({Value(answered), Value(Promise::WallClockDelay(CorrectionWaitSeconds))});
}

}  // namespace kestrel
