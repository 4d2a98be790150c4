#include "display/shape/BaseShape.h"

#include <cmath>

namespace kestrel {

namespace {

// A not-a-number channel stays one (it packs as 0).
double Clamp01(double v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// Channels are kept within 0..1 or are not a number, so the product fits a byte.
uint32_t PackChannel(double channel) {
    if (!(channel > 0))
        return 0;
    return static_cast<uint32_t>(std::trunc(channel * 255));
}

}  // namespace

void BaseShape::resize(double width, double height) {
    width_ = width;
    height_ = height;
}

uint32_t BaseShape::fillColor() const {
    return PackChannel(fillRed_) << 16 | PackChannel(fillGreen_) << 8 | PackChannel(fillBlue_);
}

void BaseShape::setFillColor(uint32_t rgb) {
    fillRed_ = ((rgb >> 16) & 0xFF) / 255.0;
    fillGreen_ = ((rgb >> 8) & 0xFF) / 255.0;
    fillBlue_ = (rgb & 0xFF) / 255.0;
}

void BaseShape::setFillRed(double value) {
    fillRed_ = Clamp01(value);
}

void BaseShape::setFillGreen(double value) {
    fillGreen_ = Clamp01(value);
}

void BaseShape::setFillBlue(double value) {
    fillBlue_ = Clamp01(value);
}

void BaseShape::setFillAlpha(double value) {
    fillAlpha_ = Clamp01(value);
}

bool BaseShape::doOwnHitTest(double localX, double localY) {
    return 0 <= localX && localX <= width_ && 0 <= localY && localY <= height_;
}

void BaseShape::updateOwnAABB(AABB& box) {
    box.extendPoint(0, 0);
    box.extendPoint(width_, height_);
}

}  // namespace kestrel
