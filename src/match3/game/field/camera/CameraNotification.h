#pragma once
// One of the engine's camera notifications, as the presenter hands it to its camera: the
// active frame moved to a new frame, camera lock, camera unlock, a move along zones, or a
// resize of the window to width × height cells.

#include <cstdint>
#include <vector>

#include "match3/level/FieldFrame.h"

namespace match3 {

class EngineZone;

class CameraNotification {
public:
    enum class Kind { NewFrame, Lock, Unlock, MoveAlongZones, Resize };

    static CameraNotification NewFrame(const FieldFrame& frame);
    static CameraNotification Lock();
    static CameraNotification Unlock();
    // The zones must outlive the notification's handling.
    static CameraNotification MoveAlongZones(const std::vector<EngineZone*>& zones);
    static CameraNotification Resize(int32_t width, int32_t height);

    Kind kind() const { return kind_; }
    const FieldFrame& frame() const { return frame_; }
    const std::vector<EngineZone*>& zones() const;
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

private:
    explicit CameraNotification(Kind kind) : kind_(kind) {}

    Kind kind_;
    FieldFrame frame_;
    const std::vector<EngineZone*>* zones_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace match3
