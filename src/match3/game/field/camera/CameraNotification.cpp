/*
 * Builds one notification per kind through named factories, each filling only the fields its kind
 * uses and leaving the others at their defaults.
 */
#include "match3/game/field/camera/CameraNotification.h"

#include "error/Error.h"

namespace match3 {

CameraNotification CameraNotification::NewFrame(const FieldFrame& frame) {
    CameraNotification notification(Kind::NewFrame);
    // The frame is copied, so the caller's may change afterwards.
    notification.frame_.copyFrom(frame);
    return notification;
}

CameraNotification CameraNotification::Lock() {
    return CameraNotification(Kind::Lock);
}

CameraNotification CameraNotification::Unlock() {
    return CameraNotification(Kind::Unlock);
}

CameraNotification CameraNotification::MoveAlongZones(const std::vector<EngineZone*>& zones) {
    CameraNotification notification(Kind::MoveAlongZones);
    // Only the address is kept, so a temporary list must not be passed here.
    notification.zones_ = &zones;
    return notification;
}

CameraNotification CameraNotification::Resize(int32_t width, int32_t height) {
    CameraNotification notification(Kind::Resize);
    notification.width_ = width;
    notification.height_ = height;
    return notification;
}

const std::vector<EngineZone*>& CameraNotification::zones() const {
    // Kinds other than MoveAlongZones have no list, so asking for one throws instead of
    // dereferencing null.
    if (zones_ == nullptr)
        throw kestrel::Error("CameraNotification.zones of a notification without zones");
    return *zones_;
}

}  // namespace match3
