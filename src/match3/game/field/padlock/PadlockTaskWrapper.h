#pragma once
// The task icon of a padlock in the field's padlock task overlay: it shows "current/target",
// counts up to a new current value after a delay (so the count changes when the pickup
// arrives) and holds a completion back until its last pending count and 0.3 s more.
//
// A stand-in of the match screen's task icons: the overlay, the icon's pictures and its
// grow-in are not built yet; the root is a bare display object placed like the icon and the
// shown text is kept as a string.
// Issue 67 builds the rest.

#include <cstdint>
#include <string>
#include <vector>

#include "display/tree/DisplayObject.h"

namespace match3 {

class PadlockTaskWrapper {
public:
    static constexpr double CompletionHold = 0.3;
    // The overlay's shift of every icon below its point.
    static constexpr double DownShift = 10;
    // The overlay runs at this rate of the field's time.
    static constexpr double UpdateRate = 1.25;

    PadlockTaskWrapper(int32_t current, int32_t target);
    ~PadlockTaskWrapper();
    PadlockTaskWrapper(const PadlockTaskWrapper&) = delete;
    PadlockTaskWrapper& operator=(const PadlockTaskWrapper&) = delete;

    kestrel::DisplayObject* root() const { return root_.get(); }
    // Placed at (x, y + 10) with the uniform scale.
    void setPosition(double x, double y, double scale);
    // The count becomes `current` after `delay` seconds (at once for 0).
    void onProgress(int32_t current, double delay);
    // Shown after the last pending count change and 0.3 s more.
    void onCompleted();
    void onTargetChanged(int32_t target);
    // The padlock is gone: the wrapper disposes itself once a pending completion has been
    // shown (at once without one). The owner must not use it afterwards unless
    // `disposed()` is false.
    void onPadlockRemoved();
    void dispose();
    // Overlay time (the field's time × UpdateRate is the caller's concern).
    void update(double dt);

    // "current/target".
    std::string text() const;
    int32_t current() const { return current_; }
    int32_t target() const { return target_; }
    bool completedShown() const { return completedShown_; }
    bool disposed() const { return disposed_; }
    bool padlockRemoved() const { return padlockRemoved_; }

private:
    struct Step {
        double at = 0;
        int32_t current = 0;
    };
    void settle();

    kestrel::DisplayObjectRef root_;
    int32_t current_ = 0;
    int32_t target_ = 0;
    double time_ = 0;
    std::vector<Step> pending_;
    double lastStepAt_ = 0;
    bool completed_ = false;
    double completeAt_ = 0;
    bool completedShown_ = false;
    bool padlockRemoved_ = false;
    bool disposed_ = false;
};

}  // namespace match3
