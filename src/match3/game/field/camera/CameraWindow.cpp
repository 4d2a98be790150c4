/*
 * Checks and stores the camera's window and derives the clip region from it. Each change of centre
 * or size ends in updateClipRegion, so the two stay in step. The checks all come before the first
 * assignment, so a refused window changes nothing.
 */
#include "match3/game/field/camera/CameraWindow.h"

#include <cmath>

#include "error/KestrelError.h"

namespace match3 {

namespace {

void requireFinite(double value, const char* name) {
    if (!std::isfinite(value))
        throw kestrel::KestrelError("invalid_camera_window",
                                    "camera window $(name) is not a finite number")
            .withParam("name", name);
}

void requireSize(double value, const char* name) {
    // Not a number compares false with 0, so the size check alone would let it through.
    requireFinite(value, name);
    if (value < 0)
        throw kestrel::KestrelError("invalid_camera_window",
                                    "camera window $(name) $(value) is below 0")
            .withParam("name", name)
            .withParam("value", value);
}

}  // namespace

CameraWindow::CameraWindow() {
    updateClipRegion();
}

void CameraWindow::reset() {
    centerPoint_.setXY(0, 0);
    loadedFrame_.clear();
    moving_ = false;
    unlocked_ = false;
    active_ = false;
    updateClipRegion();
}

void CameraWindow::setWindow(double centerX, double centerY, double width, double height) {
    requireFinite(centerX, "centre x");
    requireFinite(centerY, "centre y");
    requireSize(width, "width");
    requireSize(height, "height");
    centerPoint_.setXY(centerX, centerY);
    clipWidth_ = width;
    clipHeight_ = height;
    updateClipRegion();
}

// A width of 114 around centre 0 gives edges at -56 and 56; a width of 0 gives crossed edges, 1
// and -1.
void CameraWindow::updateClipRegion() {
    clipRegion_.setFrom(
        centerPoint_.x - clipWidth_ * 0.5 + 1, centerPoint_.y - clipHeight_ * 0.5 + 1,
        centerPoint_.x + clipWidth_ * 0.5 - 1, centerPoint_.y + clipHeight_ * 0.5 - 1);
}

}  // namespace match3
