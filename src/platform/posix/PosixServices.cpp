/*
 * Backs the platform interfaces with the operating system's clock, time zone and entropy. Clock
 * readings are monotonic and count from the object's construction, so they serve for intervals and
 * not as calendar time. Date text and calendar fields both go through localtime_r, and the uniform
 * generator is seeded once from the same entropy call that serves secure bytes.
 */
#include "platform/posix/PosixServices.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace kestrel::platform {

static int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SteadyClock::SteadyClock() : startNs_(steadyNs()) {}

int64_t SteadyClock::nowMs() {
    return (steadyNs() - startNs_) / 1000000;
}

int64_t SteadyClock::nowUs() const {
    return (steadyNs() - startNs_) / 1000;
}

std::string LocalDateText::format(int64_t epochSeconds) {
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    time_t t = static_cast<time_t>(epochSeconds);
    struct tm lt {};
    localtime_r(&t, &lt);
    // The sign is split off before dividing, so hours and minutes both print as positive numbers:
    // -12600 seconds become -210 minutes and print as GMT-0330.
    long off = lt.tm_gmtoff / 60;
    char sign = off < 0 ? '-' : '+';
    if (off < 0)
        off = -off;
    char buf[80];
    std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT%c%02ld%02ld %d", days[lt.tm_wday],
                  months[lt.tm_mon], lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec, sign, off / 60,
                  off % 60, lt.tm_year + 1900);
    return buf;
}

namespace {

struct tm LocalTime(int64_t epochSeconds) {
    time_t t = static_cast<time_t>(epochSeconds);
    struct tm lt {};
    localtime_r(&t, &lt);
    return lt;
}

}  // namespace

CalendarDate LocalDateText::localDate(int64_t epochSeconds) {
    const struct tm lt = LocalTime(epochSeconds);
    return CalendarDate{lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday};
}

// A zone two hours ahead of UTC has tm_gmtoff 7200 and yields -120.
int32_t LocalDateText::timezoneOffsetMinutes(int64_t epochSeconds) {
    // tm_gmtoff is local minus UTC in seconds; the offset the scripts read counts the other way.
    return static_cast<int32_t>(-LocalTime(epochSeconds).tm_gmtoff / 60);
}

std::string LocalDateText::now() {
    return format(static_cast<int64_t>(std::time(nullptr)));
}

SystemRandom::SystemRandom() {
    auto seed = secureBytes(8);
    uint64_t s = 0;
    // Packs the eight bytes with the first one ending up in the highest bits.
    for (uint8_t b : seed)
        s = (s << 8) | b;
    gen_.seed(s);
}

// The largest result is 1 - 2^-53, so 1 itself is never returned.
double SystemRandom::uniform() {
    // 53 random bits -> [0, 1)
    return static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0);
}

std::vector<uint8_t> SystemRandom::secureBytes(size_t count) {
    // getentropy exists on glibc and in emscripten, where it draws on the host's crypto
    // source (node's crypto module, the browser's crypto.getRandomValues); it fills at most
    // 256 bytes per call.
    std::vector<uint8_t> out(count);
    for (size_t got = 0; got < count;) {
        // A request for 600 bytes runs as 256, 256 and 88; a count of zero makes no call.
        size_t n = std::min<size_t>(count - got, 256);
        if (getentropy(out.data() + got, n) != 0)
            throw std::runtime_error("getentropy failed");
        got += n;
    }
    return out;
}

}  // namespace kestrel::platform
