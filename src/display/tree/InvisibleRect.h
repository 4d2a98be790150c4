#pragma once
// An invisible rectangular touch area from (0, 0) to (width, height), edges included.

#include "display/tree/ResizableObject.h"

namespace kestrel {

class InvisibleRect : public ResizableObject {
public:
    void resize(double width, double height) override {
        width_ = width;
        height_ = height;
    }
    double width() const { return width_; }
    double height() const { return height_; }

    bool doOwnHitTest(double x, double y) override {
        return 0 <= x && x <= width_ && 0 <= y && y <= height_;
    }
    void updateOwnAABB(AABB& box) override {
        box.extendPoint(0, 0);
        box.extendPoint(width_, height_);
    }

protected:
    InvisibleRect(double width, double height) : width_(width), height_(height) {}
    friend class DisplayObject;

private:
    double width_, height_;
};

}  // namespace kestrel
