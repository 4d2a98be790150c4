#pragma once
// One padlock task icon in the board's padlock task layer: the task icon (made from the
// padlock's task with the null layout) inside the wrapper's root node, placed ten pixels below
// the given point, and its delayed completion. Each count step is told to the icon with its
// delay (the pickup's flight time); the completion is told CompletionHold seconds after the
// last step's delay has run out.
//
// The padlock object says when it leaves the board: a wrapper whose task never completed goes
// at once; one whose completion is still waiting keeps its icon until the icon was told, and
// goes in that same update. The layer owns the wrapper; the padlock must forget it once it has
// called onPadlockRemoved or dispose.

#include <cstdint>
#include <memory>

#include "display/tree/DisplayObject.h"

namespace match3 {

class PadlockTaskOverlay;
class TaskIcon;

class PadlockTaskWrapper {
public:
    static constexpr double CompletionHold = 0.3;
    // How far below its point the icon stands.
    static constexpr double DownShift = 10;

    PadlockTaskWrapper(PadlockTaskOverlay& owner, std::unique_ptr<TaskIcon> icon);
    ~PadlockTaskWrapper();
    PadlockTaskWrapper(const PadlockTaskWrapper&) = delete;
    PadlockTaskWrapper& operator=(const PadlockTaskWrapper&) = delete;

    // Null once disposed.
    kestrel::DisplayObject* root() const { return root_.get(); }
    TaskIcon* icon() const { return icon_.get(); }
    PadlockTaskOverlay& owner() const { return owner_; }

    // The root at (x, y + 10) with the uniform scale.
    void setPosition(double x, double y, double scale);
    // The icon counts to `current` after `delay` seconds; the completion waits at least until
    // then and CompletionHold more. A delay that is not a finite number above 0 counts as 0.
    void onProgress(int32_t current, double delay);
    // The icon is told when the completion delay has run out.
    void onCompleted();
    void onTargetChanged(int32_t target);
    // Layer time.
    void update(double dt);
    void onPadlockRemoved();
    // Leaves the layer's list and disposes the icon and the root.
    void dispose();

    bool completed() const { return completed_; }
    bool completionReported() const { return completionReported_; }
    double completionDelay() const { return completionDelay_; }
    bool padlockAlive() const { return padlockAlive_; }
    bool disposed() const { return disposed_; }

private:
    void checkEnd();

    PadlockTaskOverlay& owner_;
    std::unique_ptr<TaskIcon> icon_;
    kestrel::DisplayObjectRef root_;
    bool completed_ = false;
    bool completionReported_ = false;
    double completionDelay_ = 0;
    bool padlockAlive_ = true;
    bool disposed_ = false;
};

}  // namespace match3
