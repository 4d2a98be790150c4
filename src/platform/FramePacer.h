#pragma once
// When the host's next frame starts. Frames are set on a grid of whole periods (in
// microseconds, fractions kept), so that whole-millisecond rounding and the sleeps' overshoot
// do not add up: at 60 frames a second the frames start 16,666.67 µs apart on average. A frame
// that starts more than a period late puts the grid on its own start instead of hurrying the
// frames after it. Where the presented picture waits for the display's refresh (vsync) at the
// frame rate, a frame that presented is paced by that wait alone and the grid follows it; a
// frame that presented nothing still waits for its place on the grid.

#include <cstdint>

namespace kestrel::platform {

class FramePacer {
public:
    // Frames a second; a rate that is not a positive finite number is taken as 60.
    void setFrameRate(double rate);
    double periodUs() const { return periodUs_; }
    // Whether presenting waits for a display refresh whose rate is the frame rate.
    void setDisplaySync(bool synced) { displaySync_ = synced; }
    bool displaySync() const { return displaySync_; }

    // A frame starts now (microseconds on a steady clock).
    void frameStarted(int64_t nowUs);
    // The frame's work is done: microseconds to wait before the next frame, 0 when it is due.
    int64_t waitUs(int64_t nowUs, bool presented);

    // True when a refresh rate (Hz) is the frame rate, within 1 Hz (59.94 Hz is 60).
    static bool SameRate(double refreshHz, double frameRate);

private:
    double periodUs_ = 1000000.0 / 60;
    double nextUs_ = 0;
    bool started_ = false;
    bool displaySync_ = false;
};

}  // namespace kestrel::platform
