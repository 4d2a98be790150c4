#pragma once
// The observer of one scroller: asked for the offset a finger move proposes, and told when a
// finger takes and leaves the scroller and when the scroller goes.

namespace kestrel {

class IScrollCallback {
public:
    virtual ~IScrollCallback() = default;
    // The offset to use in place of the proposed one.
    virtual double onPreScroll(double offset) = 0;
    virtual void onCapture(double offset) = 0;
    virtual void onRelease(double offset) = 0;
    virtual void onScrollerDisposed() = 0;
};

}  // namespace kestrel
