#pragma once
// A device whose calendar clock stands at a set moment and whose time zone is UTC while it
// lives: a headless host made meanwhile follows that moment with its fake clock, so that what
// a run shows of the date is the same on every machine and every day.

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/WallClock.h"

namespace kestrel::testsupport {

class FixedCalendar : public platform::IWallClock {
public:
    explicit FixedCalendar(int64_t epochSeconds) : ms_(epochSeconds * 1000) {
        if (const char* zone = std::getenv("TZ"))
            zone_ = zone;
        setenv("TZ", "UTC", 1);
        tzset();
        previous_ = platform::WallClock::install(this);
    }
    ~FixedCalendar() override {
        platform::WallClock::install(previous_);
        if (zone_)
            setenv("TZ", zone_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    FixedCalendar(const FixedCalendar&) = delete;
    FixedCalendar& operator=(const FixedCalendar&) = delete;

    int64_t epochMs() override { return ms_; }
    int64_t seconds() const { return ms_ / 1000; }

private:
    int64_t ms_;
    std::optional<std::string> zone_;
    platform::IWallClock* previous_ = nullptr;
};

}  // namespace kestrel::testsupport
