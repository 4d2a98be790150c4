/*
 * Hands out one process-wide clock through a pointer that starts at the system clock and can be
 * redirected by install().
 */
#include "platform/WallClock.h"

#include <chrono>

namespace kestrel::platform {
namespace {

class SystemWallClock : public IWallClock {
public:
    int64_t epochMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

SystemWallClock systemClock;
IWallClock* installed = &systemClock;

}  // namespace

IWallClock& WallClock::current() {
    return *installed;
}

IWallClock* WallClock::install(IWallClock* clock) {
    // Passing the returned pointer back to install() later restores the former clock, the system's
    // included.
    IWallClock* previous = installed;
    installed = clock ? clock : &systemClock;
    return previous;
}

}  // namespace kestrel::platform
