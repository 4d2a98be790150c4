#pragma once
// Plans and runs one camera plan: a move of the centre and a resize of the window, aligned to
// the same total time, and hands their outputs to the camera after every step.

#include <vector>

#include "match3/game/field/camera/CameraMove.h"
#include "match3/game/field/camera/CameraResize.h"

namespace match3 {

class EngineZone;
class FieldFrame;
class GameFieldCamera;

class CameraController {
public:
    // The camera must outlive the controller.
    CameraController(GameFieldCamera& camera, const GameConstants& constants);

    // The move and the resize become idle.
    void clear();
    // A straight move to the frame's centre and a resize to its size.
    void toFrame(const FieldFrame& frame);
    // A move through the current centre and the zones' centres in order, holding the size.
    void followPath(const std::vector<EngineZone*>& zones);
    // A resize to width × height cells, standing where the camera is.
    void doResize(int width, int height);
    // Aligns the move and the resize to the longer of the two.
    void solve();
    bool isRunning() const { return move_.isRunning() || resize_.isRunning(); }
    // Advances the move, then the resize; gives the centre, the size and whether the plan still
    // runs to the camera and validates it.
    void update(double dt);
    // Gives the plan's current centre and size to the camera, without a step.
    void place();

    const CameraMove& move() const { return move_; }
    const CameraResize& resize() const { return resize_; }

private:
    GameFieldCamera& camera_;
    const GameConstants& constants_;
    CameraMove move_;
    CameraResize resize_;
    // x, y pairs, reused from plan to plan.
    std::vector<double> path_;
};

}  // namespace match3
