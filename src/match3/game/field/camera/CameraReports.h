#pragma once
// The engine's camera reports and the level script's "Say" and "Wait". A camera report turns
// into the camera's operations and then holds the engine (yield), all but an unlock. Say and
// Wait act on the player's (interactive) field only: Say logs the message (sender "game"),
// Wait sets the engine hold to its time (set, not raised; a time that is not a finite number is
// refused with a warning); both then hold the engine. Holds no state of its own.

#include <string_view>

namespace match3 {

class CameraNotification;
class DecorObjectSet;
class FieldClock;
class FieldFrame;
class GameFieldCamera;
class GameFieldEngine;

class CameraReports {
public:
    // The field's camera, its decor (whose traps follow a new frame), its engine, its clock
    // (the engine hold) and its interactive flag, which the field sets.
    CameraReports(GameFieldCamera& camera, DecorObjectSet& decor, const GameFieldEngine& engine,
                  FieldClock& clock, const bool& interactive)
        : camera_(camera),
          decor_(decor),
          engine_(engine),
          clock_(clock),
          interactive_(interactive) {}
    CameraReports(const CameraReports&) = delete;
    CameraReports& operator=(const CameraReports&) = delete;

    // Turns an engine camera notification into the camera's operations: a new active frame
    // and lock fly to the frame (lock: the engine's active frame), lock the camera and look
    // for the trap ahead of the character again; unlock unlocks it; a move along zones and a
    // resize unlock it, then start. The presenter state does not change.
    void handleCameraNotification(const CameraNotification& notification);
    // handleCameraNotification, then the engine is held, but for an unlock.
    void cameraReport(const CameraNotification& notification);
    // A new active frame; a missing one is refused ("no_frame").
    void moveFieldFrame(const FieldFrame* frame);
    void messageSay(std::string_view message);
    void uiWait(double seconds);

private:
    GameFieldCamera& camera_;
    DecorObjectSet& decor_;
    const GameFieldEngine& engine_;
    FieldClock& clock_;
    const bool& interactive_;
};

}  // namespace match3
