#include "match3/game/field/camera/CameraReports.h"

#include <cmath>
#include <string>

#include "error/KestrelError.h"
#include "log/Logger.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/game/field/GameFieldEngine.h"
#include "match3/game/field/camera/CameraNotification.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/decor/DecorObjectSet.h"

namespace match3 {

void CameraReports::handleCameraNotification(const CameraNotification& notification) {
    switch (notification.kind()) {
        case CameraNotification::Kind::NewFrame:
            camera_.startMoveToNewFrame(notification.frame());
            camera_.setUnlocked(false);
            decor_.updateTraps();
            break;
        case CameraNotification::Kind::Lock:
            if (engine_ == nullptr)
                throw kestrel::KestrelError("no_engine",
                                            "camera lock on a field without an engine");
            camera_.startMoveToNewFrame(engine_->field().activeFrame);
            camera_.setUnlocked(false);
            decor_.updateTraps();
            break;
        case CameraNotification::Kind::Unlock:
            camera_.setUnlocked(true);
            break;
        case CameraNotification::Kind::MoveAlongZones:
            camera_.setUnlocked(true);
            camera_.startMoveOnPath(notification.zones());
            break;
        case CameraNotification::Kind::Resize:
            camera_.setUnlocked(true);
            camera_.startResize(notification.width(), notification.height());
            break;
    }
}

void CameraReports::cameraReport(const CameraNotification& notification) {
    handleCameraNotification(notification);
    // Only an unlock lets the engine go on: everything else waits for the camera.
    if (notification.kind() != CameraNotification::Kind::Unlock)
        engine_.require().yield();
}

void CameraReports::moveFieldFrame(const FieldFrame* frame) {
    if (frame == nullptr)
        throw kestrel::KestrelError("no_frame", "onMoveFieldFrame without a frame");
    cameraReport(CameraNotification::NewFrame(*frame));
}

void CameraReports::messageSay(std::string_view message) {
    // The opponent's script speaks to no one.
    if (!interactive_)
        return;
    kestrel::Log.warning("game", "Message: $(msg)", kestrel::Record{{"msg", std::string(message)}});
    engine_.require().yield();
}

void CameraReports::uiWait(double seconds) {
    // The opponent's field is not held for its script's waits.
    if (!interactive_)
        return;
    // Not a number would stop every later delay from holding the engine, and an endless one
    // would hold it for good: both are refused, as a wait of no time.
    if (std::isfinite(seconds))
        clock_.setEngineDelay(seconds);
    else
        kestrel::Log.warning("game",
                             "Wait: the time is not a finite number of seconds; the field is "
                             "not held for it");
    engine_.require().yield();
}

}  // namespace match3
