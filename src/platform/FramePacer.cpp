/*
 * Keeps the time the next frame is due: frameStarted moves it one period on, and waitUs then
 * measures what is left of it.
 */
#include "platform/FramePacer.h"

#include <cmath>

namespace kestrel::platform {

void FramePacer::setFrameRate(double rate) {
    periodUs_ = 1000000.0 / (std::isfinite(rate) && rate > 0 ? rate : 60);
}

void FramePacer::frameStarted(int64_t nowUs) {
    const double now = static_cast<double>(nowUs);
    // At 60 frames a second, a frame 10,000 µs late keeps the grid and the next is due 6,667 µs
    // after it; one 20,000 µs late restarts the grid.
    if (!started_ || now - nextUs_ > periodUs_)
        nextUs_ = now;
    started_ = true;
    nextUs_ += periodUs_;
}

int64_t FramePacer::waitUs(int64_t nowUs, bool presented) {
    const double now = static_cast<double>(nowUs);
    if (displaySync_ && presented) {
        // The refresh the picture waited for is the frame's end; the next frame is due now.
        nextUs_ = now;
        return 0;
    }
    const double wait = nextUs_ - now;
    return wait > 0 ? static_cast<int64_t>(std::llround(wait)) : 0;
}

bool FramePacer::SameRate(double refreshHz, double frameRate) {
    return std::isfinite(refreshHz) && std::isfinite(frameRate) && refreshHz > 0 &&
           std::abs(refreshHz - frameRate) <= 1;
}

}  // namespace kestrel::platform
