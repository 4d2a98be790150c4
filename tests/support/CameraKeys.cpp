/*
 * Drives the field's camera from single key presses in a test harness. A press becomes a camera
 * notification sent through the field's handlers, except for the reset, which acts on the camera
 * directly. Movement then needs harness steps, which settle() runs until the camera rests.
 */
#include "support/CameraKeys.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/game/field/camera/CameraNotification.h"
#include "match3/game/field/camera/CameraReports.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/level/Level.h"
#include "match3/level/Zone.h"
#include "support/FieldHarness.h"

namespace match3::testsupport {

namespace {

struct WindowSize {
    int32_t width;
    int32_t height;
};

constexpr WindowSize Sizes[] = {{11, 7}, {7, 11}, {9, 9}};

}  // namespace

CameraKeys::CameraKeys(FieldHarness& harness) : harness_(harness) {
    Match3Engine& engine = harness_.engine();
    std::vector<std::string> names;
    // Zones without a name can't be looked up through the harness, so the keys pass them over.
    for (const Zone* zone : engine.level()->zones())
        if (zone->name)
            names.push_back(*zone->name);
    zones_ = harness_.zones(names);
}

bool CameraKeys::press(char key) {
    switch (key) {
        case 'n':
            nextZone();
            return true;
        case 's':
            resize();
            return true;
        case 'u':
            toggleUnlock();
            return true;
        case 'r':
            reset();
            return true;
        default:
            return false;
    }
}

bool CameraKeys::settle(double dt, double limit) {
    double left = limit;
    while (harness_.camera().isMoving() && left > 0) {
        harness_.step(dt);
        // With dt 0.5 and limit 1 at most two steps run. dt must be above zero, or the limit never
        // runs down.
        left -= dt;
    }
    return !harness_.camera().isMoving();
}

void CameraKeys::nextZone() {
    if (zones_.empty())
        return;
    // Advances before use: after a reset, three zones are visited as 1, 2, 0, and a single zone is
    // chosen again each time.
    zone_ = (zone_ + 1) % zones_.size();
    path_.assign(1, zones_[zone_]);
    harness_.field().handlers().camera().handleCameraNotification(
        CameraNotification::MoveAlongZones(path_));
}

void CameraKeys::resize() {
    // Read before advancing, unlike the zone, so the first press after a reset gives 11 by 7.
    const WindowSize size = Sizes[size_];
    size_ = (size_ + 1) % std::size(Sizes);
    harness_.field().handlers().camera().handleCameraNotification(
        CameraNotification::Resize(size.width, size.height));
}

void CameraKeys::toggleUnlock() {
    GameField& field = harness_.field();
    field.handlers().camera().handleCameraNotification(
        field.camera.unlocked() ? CameraNotification::Lock() : CameraNotification::Unlock());
}

void CameraKeys::reset() {
    harness_.camera().reset();
    harness_.camera().resetToActiveField();
    zone_ = 0;
    size_ = 0;
}

}  // namespace match3::testsupport
