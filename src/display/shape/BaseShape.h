#pragma once
// A resizable box from (0, 0) to (width, height) with a fill colour and opacity. The box is
// taken as given; the colour channels are kept within 0..1. A channel never set is not a
// number and packs as 0.

#include <cstdint>
#include <limits>

#include "display/tree/ResizableObject.h"

namespace kestrel {

class BaseShape : public ResizableObject {
public:
    double width() const { return width_; }
    double height() const { return height_; }
    void setWidth(double value) { width_ = value; }
    void setHeight(double value) { height_ = value; }
    void resize(double width, double height) override;

    // 0xRRGGBB, each channel trunc(channel × 255); alpha is not part of it.
    uint32_t fillColor() const;
    void setFillColor(uint32_t rgb);

    double fillRed() const { return fillRed_; }
    double fillGreen() const { return fillGreen_; }
    double fillBlue() const { return fillBlue_; }
    double fillAlpha() const { return fillAlpha_; }
    void setFillRed(double value);
    void setFillGreen(double value);
    void setFillBlue(double value);
    void setFillAlpha(double value);

    bool doOwnHitTest(double localX, double localY) override;
    void updateOwnAABB(AABB& box) override;

protected:
    BaseShape() = default;

private:
    static constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

    double width_ = kUnset, height_ = kUnset;
    double fillRed_ = kUnset, fillGreen_ = kUnset, fillBlue_ = kUnset;
    double fillAlpha_ = 1;
};

}  // namespace kestrel
