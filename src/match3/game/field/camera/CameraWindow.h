#pragma once
// The state a field's camera publishes and the rest of the field reads every frame: the part
// of the board that is shown (the window, in world pixels at 114 per cell), whether the field
// content is clipped to it, whether a camera move runs, and the rectangle of cells whose field
// objects exist (the loaded frame). Only the camera's own operations change it
// (GameFieldCamera); its moving flag is the camera's clipping, on while a camera plan runs.

#include "match3/level/FieldFrame.h"
#include "math/AABB.h"
#include "math/Point2D.h"

namespace match3 {

class CameraWindow {
public:
    CameraWindow();

    // Centre (0, 0), loaded frame empty, no move running, locked and inactive; the window size
    // stays.
    void reset();
    // Active from the reset to the engine's active frame until the next reset.
    void activate() { active_ = true; }
    // The window's centre and size; the clip region follows. A coordinate that is not a finite
    // number, or a size below 0, is refused.
    void setWindow(double centerX, double centerY, double width, double height);
    void setLoadedFrame(const FieldFrame& frame) { loadedFrame_.copyFrom(frame); }
    // Whether a camera move or resize runs.
    void setMoving(bool moving) { moving_ = moving; }
    // Whether the level scripts keep the camera unlocked.
    void setUnlocked(bool unlocked) { unlocked_ = unlocked; }

    // While true, views draw sliced views whole and the background cuts the board to the clip
    // region.
    bool shouldClip() const { return moving_ || unlocked_; }
    bool isMoving() const { return moving_; }
    // Swaps are refused while this is true.
    bool isBlocking() const { return moving_; }
    bool unlocked() const { return unlocked_; }
    bool isActive() const { return active_; }
    double clipWidth() const { return clipWidth_; }
    double clipHeight() const { return clipHeight_; }
    const kestrel::Point2D& centerPoint() const { return centerPoint_; }
    // The window inset by one pixel on each side.
    const kestrel::AABB& clipRegion() const { return clipRegion_; }
    const FieldFrame& loadedFrame() const { return loadedFrame_; }

private:
    void updateClipRegion();

    kestrel::Point2D centerPoint_;
    double clipWidth_ = 0;
    double clipHeight_ = 0;
    kestrel::AABB clipRegion_;
    FieldFrame loadedFrame_;
    bool moving_ = false;
    bool unlocked_ = false;
    bool active_ = false;
};

}  // namespace match3
