/*
 * Keeps one process-wide set of service pointers, filled on first use with default objects that
 * live in a function-local static. The accessors dereference that set on each call, so an install
 * takes effect at the next call. Only pointers are stored, so an installed service must outlive
 * its use here.
 */
#include "platform/Platform.h"

#include "platform/TimerQueue.h"
#include "platform/posix/PosixServices.h"

namespace kestrel::platform {
namespace {

struct Defaults {
    // Declared before timers, which is constructed from it: members initialise in declaration
    // order.
    SteadyClock clock;
    TimerQueue timers{clock};
    LocalDateText date;
    SystemRandom random;
};

Defaults& defaults() {
    static Defaults d;
    return d;
}

Services& installed() {
    static Services s{&defaults().clock, &defaults().timers, &defaults().date, &defaults().random};
    return s;
}

}  // namespace

IClock& Platform::clock() {
    return *installed().clock;
}
ITimers& Platform::timers() {
    return *installed().timers;
}
IDateText& Platform::date() {
    return *installed().date;
}
IRandomSource& Platform::random() {
    return *installed().random;
}

Services Platform::install(const Services& services) {
    // Copied before the overwrite. No field is ever null, so installing this copy later restores
    // all four services.
    Services previous = installed();
    Services& s = installed();
    if (services.clock)
        s.clock = services.clock;
    if (services.timers)
        s.timers = services.timers;
    if (services.date)
        s.date = services.date;
    if (services.random)
        s.random = services.random;
    return previous;
}

Services Platform::current() {
    return installed();
}

}  // namespace kestrel::platform
