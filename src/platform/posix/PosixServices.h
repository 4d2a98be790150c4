#pragma once
// Process-wide defaults over the operating system: the steady clock, the local date text,
// getentropy() for secure bytes and a randomly seeded generator for uniform numbers. The
// local zone is the host runtime's: under emscripten, the zone node or the browser reports.

#include <random>

#include "platform/Platform.h"
#include "platform/TimerQueue.h"

namespace kestrel::platform {

class SteadyClock : public IClock {
public:
    SteadyClock();
    int64_t nowMs() override;
    // The same clock in microseconds, for frame pacing.
    int64_t nowUs() const;

private:
    int64_t startNs_;
};

class LocalDateText : public IDateText {
public:
    std::string now() override;
    CalendarDate localDate(int64_t epochSeconds) override;
    int32_t timezoneOffsetMinutes(int64_t epochSeconds) override;
    // The text form of a given epoch second in the local zone (exposed for tests).
    static std::string format(int64_t epochSeconds);
};

class SystemRandom : public IRandomSource {
public:
    SystemRandom();
    double uniform() override;
    std::vector<uint8_t> secureBytes(size_t count) override;

private:
    std::mt19937_64 gen_;
};

}  // namespace kestrel::platform
