/*
 * Plans a centre move and a window resize side by side and feeds both to the camera. A plan is
 * made by toFrame, followPath or doResize, then solve matches the two durations, and update runs
 * it step by step. Each plan starts from the camera's present centre and clip size, so a new one
 * can replace a running one without a jump.
 */
#include "match3/game/field/camera/CameraController.h"

#include "match3/engine/zone/EngineZone.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/level/FieldFrame.h"

namespace match3 {

CameraController::CameraController(GameFieldCamera& camera, const GameConstants& constants)
    : camera_(camera), constants_(constants), move_(constants) {}

void CameraController::clear() {
    move_.clear();
    resize_.clear();
}

void CameraController::toFrame(const FieldFrame& frame) {
    const double cell = constants_.CellSize;
    const kestrel::Point2D& center = camera_.centerPoint();
    move_.solveLinear(center.x, center.y, (frame.minColumn + frame.maxColumn) * 0.5 * cell,
                      (frame.minRow + frame.maxRow) * 0.5 * cell);
    // Frame bounds are inclusive, hence the + 1: columns 0 to 8 have their centre at 4 cells and a
    // width of 9 cells.
    resize_.solveMoveResize(camera_.clipWidth(), camera_.clipHeight(),
                            (static_cast<double>(frame.maxColumn) - frame.minColumn + 1) * cell,
                            (static_cast<double>(frame.maxRow) - frame.minRow + 1) * cell);
}

void CameraController::followPath(const std::vector<EngineZone*>& zones) {
    const double cell = constants_.CellSize;
    const kestrel::Point2D& center = camera_.centerPoint();
    path_.clear();
    // The current centre comes first, so the path starts where the camera stands.
    path_.push_back(center.x);
    path_.push_back(center.y);
    for (const EngineZone* zone : zones) {
        path_.push_back((static_cast<double>(zone->left) + zone->right) * 0.5 * cell);
        path_.push_back((static_cast<double>(zone->top) + zone->bottom) * 0.5 * cell);
    }
    move_.solvePath(path_);
    resize_.solveConstant(camera_.clipWidth(), camera_.clipHeight());
}

void CameraController::doResize(int width, int height) {
    const double cell = constants_.CellSize;
    const kestrel::Point2D& center = camera_.centerPoint();
    // Equal end points replace any earlier move with an idle one at the current centre.
    move_.solveLinear(center.x, center.y, center.x, center.y);
    resize_.solveMoveResize(camera_.clipWidth(), camera_.clipHeight(), width * cell, height * cell);
}

void CameraController::solve() {
    double total = 0;
    if (move_.totalTime() > total)
        total = move_.totalTime();
    if (resize_.totalTime() > total)
        total = resize_.totalTime();
    // Needs both parts planned already. With a move of 2 and a resize of 3 the total is 3, and the
    // move waits 0.5 before it starts.
    move_.alignToTotalTime(total);
    resize_.alignToTotalTime(total);
}

void CameraController::update(double dt) {
    move_.update(dt);
    resize_.update(dt);
    place();
}

void CameraController::place() {
    camera_.updateCenter(move_.centerX(), move_.centerY());
    camera_.updateSize(resize_.currentWidth(), resize_.currentHeight());
    // Read after both parts have stepped, so the step that ends the plan also turns clipping off.
    camera_.setClipping(isRunning());
    camera_.validate();
}

}  // namespace match3
