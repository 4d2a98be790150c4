/*
 * Advances a scroll offset in one of three ways at each update: held by a finger, running to a
 * target, or coasting freely, in that order of precedence. The setters recompute the bounds that
 * all three refer to. A finger's position is kept as a tension, which equals the coordinate inside
 * the bounds and grows faster than it outside. Moving the finger changes only the shift of that
 * tension, and the next update turns it into an offset.
 */
#include "adaptive/ui/Scroller.h"

#include <cmath>
#include <utility>

#include "adaptive/ui/IScrollCallback.h"
#include "math/MathExt.h"

namespace kestrel {

void Scroller::setContent(double begin, double end) {
    contentBegin_ = begin;
    contentEnd_ = end;
    computeBounds();
}

void Scroller::setContainer(double begin, double end) {
    containerBegin_ = begin;
    containerEnd_ = end;
    computeBounds();
}

void Scroller::setContentAlign(double align) {
    contentAlign_ = align;
    computeBounds();
}

void Scroller::setCallback(std::shared_ptr<IScrollCallback> callback) {
    callback_ = std::move(callback);
}

void Scroller::computeBounds() {
    // A finger keeps what it shows: the coordinate under the old bounds is kept, and the
    // captured tension is taken again from it under the new ones.
    const double shown = captured_ ? tensionToCoordinate(captureTension_ + captureShift_) : 0;
    const double contentSize = contentEnd_ - contentBegin_;
    const double containerSize = containerEnd_ - containerBegin_;
    if (containerSize >= contentSize) {
        // Content that fits has a single resting offset, set by the alignment: content of 60 in a
        // container of 100, both beginning at 0, with an alignment of 0.5 gives 0 - 40 * 0.5 =
        // -20, so it is drawn 20 units in.
        minOffset_ =
            (contentBegin_ - containerBegin_) - (containerSize - contentSize) * contentAlign_;
        maxOffset_ = minOffset_;
    } else {
        // Content from 0 to 500 in a container from 0 to 100 can scroll from 0 to 400.
        minOffset_ = contentBegin_ - containerBegin_;
        maxOffset_ = contentEnd_ - containerEnd_;
    }
    if (captured_)
        captureTension_ = coordinateToTension(shown) - captureShift_;
}

double Scroller::band() const {
    const double c = (containerEnd_ - containerBegin_) * OVERSCROLL_REACTION;
    return c > 0 ? c : 0;
}

double Scroller::clamp(double position) const {
    return position < minOffset_ ? minOffset_ : position > maxOffset_ ? maxOffset_ : position;
}

double Scroller::coordinateToTension(double coordinate) const {
    const double bound = clamp(coordinate);
    if (bound == coordinate)
        return coordinate;
    // Without a band (a container of length 0) there is no overscroll: the bound it is.
    const double c = band();
    if (c == 0)
        return bound;
    // A container of 80 has a band of 10, so a coordinate 10 past the bound has a tension of 10 +
    // 100 / 20 = 15 past it.
    const double e = coordinate - bound;
    const double a = std::abs(e);
    return bound + MathExt::Sign(e) * (a + e * e / (2 * c));
}

double Scroller::tensionToCoordinate(double tension) const {
    const double bound = clamp(tension);
    if (bound == tension)
        return tension;
    const double c = band();
    if (c == 0)
        return bound;
    // Solves the formula of coordinateToTension for the coordinate: with a band of 10, a tension
    // 15 past the bound gives sqrt(10 * (30 + 10)) - 10 = 10.
    const double e = tension - bound;
    return bound + MathExt::Sign(e) * (std::sqrt(c * (2 * std::abs(e) + c)) - c);
}

void Scroller::capture() {
    captured_ = true;
    captureShift_ = 0;
    // Taken from the offset as it stands, even outside the bounds, so that grabbing the content
    // does not make it jump.
    captureTension_ = coordinateToTension(offset_);
    lastOffset_ = offset_;
    target_ = NaN;
    if (callback_)
        callback_->onCapture(offset_);
}

void Scroller::moveCapture(double dx) {
    if (!captured_)
        return;
    double proposed = tensionToCoordinate(captureTension_ + captureShift_ + dx);
    if (callback_)
        proposed = callback_->onPreScroll(proposed);
    // Worked back from the offset the observer chose, so the next move continues from there and
    // not from where the finger alone would be.
    captureShift_ = coordinateToTension(proposed) - captureTension_;
}

void Scroller::releaseCapture() {
    if (!captured_)
        return;
    if (callback_)
        callback_->onRelease(offset_);
    // The velocity is left as the last updates measured it, so the content coasts on after the
    // finger lifts.
    captured_ = false;
}

void Scroller::prepareStep(double dt) {
    // The first call gets past this test, because stepDt_ starts as NaN and NaN equals nothing.
    if (dt == stepDt_)
        return;
    stepDt_ = dt;
    deaccelStep_ = std::pow(DEACCEL_FACTOR, dt);
    scrollbackStep_ = std::pow(SCROLLBACK_FACTOR, dt);
    scrolltoStep_ = std::pow(SCROLLTO_FACTOR, dt);
}

void Scroller::update(double dt) {
    prepareStep(dt);
    if (captured_)
        updateCaptured(dt);
    else if (scrolling())
        updateTarget(dt);
    else
        updateFree(dt);
}

void Scroller::updateCaptured(double dt) {
    offset_ = tensionToCoordinate(captureTension_ + captureShift_);
    // Averages the old velocity with the newly measured one, to smooth uneven finger moves: 100
    // before and 4 units in a step of 0.02 give 50 + 100 = 150. A step of no time would divide by
    // zero.
    if (dt > 0)
        velocity_ = 0.5 * velocity_ + 0.5 * (offset_ - lastOffset_) / dt;
    lastOffset_ = offset_;
    target_ = NaN;
}

void Scroller::updateTarget(double dt) {
    const double d = target_ - offset_;
    const double step = SCROLLTO_CONSTANT * dt;
    // The fixed part of the step makes the scroll arrive; shrinking the distance by a factor alone
    // would only come ever closer.
    if (std::abs(d) <= step) {
        offset_ = target_;
        target_ = NaN;
        return;
    }
    offset_ += MathExt::Sign(d) * step;
    offset_ = target_ - (target_ - offset_) * scrolltoStep_;
}

void Scroller::updateFree(double dt) {
    // A step of no time (a first frame, a paused game) has no rate of change to learn.
    if (!(dt > 0))
        return;
    const double remembered = offset_;
    if (velocity_ != 0) {
        const double slow = DEACCEL_CONSTANT * dt;
        // Stops at exactly 0 where subtracting the loss would reverse the direction.
        if (std::abs(velocity_) < slow)
            velocity_ = 0;
        else
            velocity_ = MathExt::Sign(velocity_) * (std::abs(velocity_) - slow) * deaccelStep_;
        offset_ += velocity_ * dt;
    }
    const double back = SCROLLBACK_CONSTANT * dt;
    if (offset_ < minOffset_) {
        // Lands on the bound when the fixed pull would reach it, so the pull never carries the
        // offset across.
        if (minOffset_ - offset_ < back) {
            offset_ = minOffset_;
        } else {
            offset_ += back;
            offset_ = minOffset_ - (minOffset_ - offset_) * scrollbackStep_;
        }
    } else if (offset_ > maxOffset_) {
        if (offset_ - maxOffset_ < back) {
            offset_ = maxOffset_;
        } else {
            offset_ -= back;
            offset_ = maxOffset_ + (offset_ - maxOffset_) * scrollbackStep_;
        }
    }
    if (velocity_ != 0) {
        const double rate = (offset_ - remembered) / dt;
        // The velocity is taken again from the real movement, pull included. If the pull won, the
        // signs differ and the motion ends: a velocity of 50 with a net rate of -10 becomes 0.
        velocity_ = rate * velocity_ < 0 ? 0 : rate;
    }
}

void Scroller::push(double velocity) {
    const double before = velocity_;
    velocity_ += velocity;
    if (velocity < 0) {
        if (offset_ >= minOffset_) {
            // The limit shrinks with the distance to the bound: 50 units away it is 50 / 100 *
            // 1000 * 2 = 1000, at the bound 0. Taking the lesser of it and the earlier velocity
            // keeps a push from slowing a scroller that was already faster.
            const double limit = (offset_ - minOffset_) / SCROLL_VEL_DECAY * MAX_SCROLL_VEL * 2;
            if (velocity_ < -limit)
                velocity_ = MathExt::Min(before, -limit);
        }
    } else if (offset_ <= maxOffset_) {
        const double limit = (maxOffset_ - offset_) / SCROLL_VEL_DECAY * MAX_SCROLL_VEL * 2;
        if (velocity_ > limit)
            velocity_ = MathExt::Max(before, limit);
    }
}

// While a finger holds the scroller, the next update drops this target again.
void Scroller::scrollTo(double offset) {
    target_ = MathExt::Max(MathExt::Min(offset, maxOffset_), minOffset_);
}

void Scroller::resetScroll(double value) {
    target_ = NaN;
    // A held scroller takes the value without clamping and makes it the new grip. Setting
    // lastOffset_ too keeps the jump from being measured as velocity.
    if (captured_) {
        offset_ = value;
        lastOffset_ = value;
        captureShift_ = 0;
        captureTension_ = coordinateToTension(value);
        return;
    }
    offset_ = MathExt::Max(MathExt::Min(value, maxOffset_), minOffset_);
    velocity_ = 0;
}

void Scroller::dispose() {
    // Taken out first, so that a second dispose tells nobody and the observer lives until its call
    // returns.
    if (std::shared_ptr<IScrollCallback> callback = std::exchange(callback_, nullptr))
        callback->onScrollerDisposed();
}

}  // namespace kestrel
