#pragma once
// What the host platform provides to the framework: a monotonic millisecond clock, one-shot
// timers that fire between frames, the local date text and calendar, and random sources. A host
// runtime installs its services with Platform::install; until then the process-wide defaults (real
// clock, real timers pumped by whoever drives frames) are used.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kestrel::platform {

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since the process started; never goes back.
    virtual int64_t nowMs() = 0;
};

using TimerId = uint32_t;

class ITimers {
public:
    virtual ~ITimers() = default;
    // Starts a one-shot timer; the callback runs on the application thread between frames.
    // Returns a non-zero id.
    virtual TimerId setTimeout(int64_t delayMs, std::function<void()> callback) = 0;
    // Stops a pending timer; an unknown or fired id does nothing.
    virtual void clearTimeout(TimerId id) = 0;
};

struct CalendarDate {
    int32_t year = 1970;
    int32_t month = 1;  // 1 to 12
    int32_t day = 1;    // 1 to 31
};

class IDateText {
public:
    virtual ~IDateText() = default;
    // The current local date and time: "Sat Dec 26 04:22:16 GMT+0000 2026".
    virtual std::string now() = 0;
    // The calendar date of a moment (seconds since 1970 UTC) in the device's time zone.
    virtual CalendarDate localDate(int64_t epochSeconds) = 0;
    // UTC minus local time at a moment, in minutes: negative east of Greenwich.
    virtual int32_t timezoneOffsetMinutes(int64_t epochSeconds) = 0;
};

class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    // A non-reproducible uniform number in [0, 1); never used by the engine.
    virtual double uniform() = 0;
    // Cryptographically strong random bytes.
    virtual std::vector<uint8_t> secureBytes(size_t count) = 0;
};

struct Services {
    IClock* clock = nullptr;
    ITimers* timers = nullptr;
    IDateText* date = nullptr;
    IRandomSource* random = nullptr;
};

class Platform {
public:
    static IClock& clock();
    static ITimers& timers();
    static IDateText& date();
    static IRandomSource& random();
    // Replaces the given services (null members keep the current ones); returns the previous set.
    static Services install(const Services& services);
    static Services current();
};

}  // namespace kestrel::platform
