#pragma once
// The calendar clock: milliseconds since 1970-01-01 UTC, for what must be compared across
// runs of the application (the monotonic clock of Platform restarts with the process). Tests
// install their own.

#include <cstdint>

namespace kestrel::platform {

class IWallClock {
public:
    virtual ~IWallClock() = default;
    virtual int64_t epochMs() = 0;
};

class WallClock {
public:
    static IWallClock& current();
    // Replaces the clock (null restores the system's); returns the previous one. The clock
    // must outlive its installation.
    static IWallClock* install(IWallClock* clock);
};

}  // namespace kestrel::platform
