#pragma once
// A one-dimensional model of a scroll offset: a finger captures it and moves it through an
// overscroll rubber band, a free scroller coasts with deceleration and is pulled back into its
// bounds, an animated scroll runs to a target, and the wheel pushes velocity. All lengths are
// in the units of the scrolled axis; the content is drawn shifted by -offset, so the visible
// window is [offset + containerBegin, offset + containerEnd] of the content.

#include <limits>
#include <memory>

namespace kestrel {

class IScrollCallback;

class Scroller {
public:
    static constexpr double DEACCEL_FACTOR = 0.15;
    static constexpr double DEACCEL_CONSTANT = 120;
    static constexpr double SCROLLBACK_FACTOR = 0.005;
    static constexpr double SCROLLBACK_CONSTANT = 30;
    static constexpr double SCROLLTO_FACTOR = 0.005;
    static constexpr double SCROLLTO_CONSTANT = 30;
    static constexpr double MAX_SCROLL_VEL = 1000;
    static constexpr double SCROLL_VEL_DECAY = 100;
    static constexpr double OVERSCROLL_REACTION = 0.125;

    void setContent(double begin, double end);
    void setContainer(double begin, double end);
    void setContentAlign(double align);
    void setCallback(std::shared_ptr<IScrollCallback> callback);

    void capture();
    // Moves the captured offset by dx content units; the offset follows at the next update.
    void moveCapture(double dx);
    void releaseCapture();

    void update(double dt);
    void push(double velocity);
    void scrollTo(double offset);
    void resetScroll(double value);
    // Tells the observer that the scroller goes, and forgets it.
    void dispose();

    double getOffset() const { return offset_; }
    double getVelocity() const { return velocity_; }
    double getWindowBegin() const { return offset_ + containerBegin_; }
    double getWindowEnd() const { return offset_ + containerEnd_; }
    double minOffset() const { return minOffset_; }
    double maxOffset() const { return maxOffset_; }
    bool captured() const { return captured_; }
    bool scrolling() const { return target_ == target_; }

    // The rubber band: the finger moves the tension linearly; beyond a bound the coordinate
    // follows ever more slowly.
    double coordinateToTension(double coordinate) const;
    double tensionToCoordinate(double tension) const;

private:
    void computeBounds();
    void updateCaptured(double dt);
    void updateTarget(double dt);
    void updateFree(double dt);
    // The band's length: an eighth of the container, never below 0.
    double band() const;
    // The nearest position inside the bounds.
    double clamp(double position) const;
    // The per-step factors (each constant to the power dt), worked out again only when the
    // step differs from the last one: frames mostly keep their length.
    void prepareStep(double dt);

    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    double offset_ = 0;
    double velocity_ = 0;
    double contentBegin_ = 0;
    double contentEnd_ = 0;
    double containerBegin_ = 0;
    double containerEnd_ = 0;
    double contentAlign_ = 0;
    double minOffset_ = 0;
    double maxOffset_ = 0;
    bool captured_ = false;
    double captureTension_ = 0;
    double captureShift_ = 0;
    double lastOffset_ = 0;
    double target_ = NaN;
    std::shared_ptr<IScrollCallback> callback_;
    double stepDt_ = NaN;
    double deaccelStep_ = 1;
    double scrollbackStep_ = 1;
    double scrolltoStep_ = 1;
};

}  // namespace kestrel
