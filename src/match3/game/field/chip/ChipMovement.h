#pragma once
// The motion of one chip or subchip object on the board. The presenter's reports of falls
// become timed straight moves along cubic paths whose start and end speeds match the engine's
// fall; the picture is stretched along the velocity, squashed when it lands and hops back up
// in decaying bounces; the drawing is cut at the board's edge and at portals while it passes
// them. The position is written through two override layers on the owner's container x and y
// (effects layered after them still act on top); dropping the layers leaves the object where
// the move left it. The stretch matrix is applied beneath the owner's picture.
//
// Units: board pixels (cell (row, column) at (column, row) × CellSize), seconds from the
// moment of the call, and speeds in cells per second (end speeds are multiplied by CellSize;
// a generated chip's start speed is taken as pixels per second).
//
// A move of no length or no time has no direction: it ends at its target at once with zero
// velocity, and the landing follows as usual.

#include <cstdint>
#include <limits>

#include "math/Matrix2D.h"

namespace kestrel {
class NumberLayer;
}  // namespace kestrel

namespace match3 {

class CellEdge;
class EngineCell;
class Field;
class FieldObject;
class GameConstants;
class Side;
class SubchipEdge;

class ChipMovement {
public:
    static constexpr int32_t STATE_STAY = 0;
    static constexpr int32_t STATE_FALL = 1;
    static constexpr int32_t STATE_BOUNCE_SQUASH = 2;
    static constexpr int32_t STATE_BOUNCE_JUMP = 3;
    // How long the start of a move blends from the stretch before it.
    static constexpr double BlendTime = 0.04;
    // The least rebound speed (pixels per second) that hops.
    static constexpr double MinHopSpeed = 0.00001;
    static constexpr const char* OutOfBoundsEdge = "fall on completely out of bounds edge";

    // One scheduled straight move; the queue is a singly linked list of them.
    struct MoveCommand {
        // A command from the free list: the delay, no next, no teleport, no start speed,
        // no slice, not portaling.
        static MoveCommand* Make(double startTime);
        // Clears next and returns the command to the free list.
        void dispose();

        MoveCommand* next = nullptr;
        // From now for the head of the queue, else from the start of the command before.
        double startTime = 0;
        double x = 0;
        double y = 0;
        double travelTime = 0;
        // Cells per second.
        double endVelocity = 0;
        // NaN for none.
        double teleportX = 0;
        double teleportY = 0;
        // Pixels per second, NaN for none.
        double startVelocity = 0;
        // Null for no cut.
        const Side* sliceSide = nullptr;
        double sliceX = 0;
        double sliceY = 0;
        bool portaling = false;
    };

    explicit ChipMovement(FieldObject& owner) : owner_(owner) {}
    ChipMovement(const ChipMovement&) = delete;
    ChipMovement& operator=(const ChipMovement&) = delete;
    ~ChipMovement();

    // Called by the owner every frame with the frame time in seconds. Inline: most pieces on a
    // board stand still, and this is all a frame does for them.
    void advance(double dt) {
        if (queue_ == nullptr && state_ == STATE_STAY) {
            prev_ = Stretch{};
            return;
        }
        advanceMoving(dt);
    }
    // Ends all motion at once: the layers go, queued moves are dropped; a squash ends, a hop
    // lands in place, and a fall keeps its stretch running to its planned end.
    void finish();

    void fallTo(int32_t fromRow, int32_t fromColumn, int32_t targetRow, int32_t targetColumn,
                double beginTime, double endTime, double endVelocity);
    // One cell beyond the cell on the side, cut at the board's edge.
    void fallOut(int32_t fromRow, int32_t fromColumn, const Side& outSide, double beginTime,
                 double endTime, double endVelocity);
    // From one cell beyond the side into the cell, starting now (beginTime is not used) and
    // lasting until endTime.
    void generateAt(int32_t row, int32_t column, const Side& side, double beginTime, double endTime,
                    double startVelocity, double endVelocity);
    // Into the portal on the out side until teleportTime, then out of the target's portal on
    // the in side into the target cell.
    void fallThroughPortal(int32_t fromRow, int32_t fromColumn, int32_t targetRow,
                           int32_t targetColumn, const Side& outSide, const Side& inSide,
                           double beginTime, double teleportTime, double endTime,
                           double teleportVelocity, double endVelocity);
    // A subchip's fall along the edge: through its portal, or straight.
    void fallOnSubedge(Field& field, const SubchipEdge& edge, double beginTime, double travelTime,
                       double endTime, double velocityStart, double velocityTravel,
                       double velocityEnd);
    // A chip's fall along the edge; travelTime is the moment it crosses into the target. An
    // end is shown while its cell exists and is active. An edge without a shown end, at any
    // level of its sub-edges, is refused (OutOfBoundsEdge) before anything is queued.
    void fallOnEdge(Field& field, const CellEdge& edge, double beginTime, double travelTime,
                    double endTime, double velocityStart, double velocityTravel,
                    double velocityEnd);

    // At rest, unstretched; queued moves and layers are left to dispose.
    void initialize();
    // Drops the layers and the queued moves.
    void dispose();
    void alignForMatch() {}
    // Ends every motion and stands the owner at the cell's centre.
    void placeAt(int32_t row, int32_t column);
    // Ends every motion and stands the owner at the point.
    void placeAtPoint(double x, double y);

    bool isFalling() const { return queue_ != nullptr || state_ == STATE_FALL; }
    bool isStationary() const { return queue_ == nullptr && state_ == STATE_STAY; }
    int32_t state() const { return state_; }
    double velocityX() const { return vx_; }
    double velocityY() const { return vy_; }
    const MoveCommand* queue() const { return queue_; }

    // The current stretch of the picture; identity while nothing moves. Every writable use
    // counts as a change.
    const kestrel::Matrix2D& stretch() const { return stretchMatrix_; }
    kestrel::Matrix2D& stretchMatrix() {
        ++stretchChanges_;
        return stretchMatrix_;
    }
    uint64_t stretchChanges() const { return stretchChanges_; }

private:
    kestrel::Matrix2D stretchMatrix_;
    uint64_t stretchChanges_ = 0;

    struct Stretch {
        double angle = 0;
        double scale = 1;
        double offset = 0;
    };

    const GameConstants& constants() const;
    double velocityToScale(double speed) const;
    double velocityToSquash(double speed) const { return velocityToScale(speed); }
    Stretch stretchOf(double vx, double vy) const;
    void buildMatrix(const Stretch& stretch);
    void advanceMoving(double dt);
    // Appends with start moment s from now; commands queued later never start earlier.
    void enqueue(MoveCommand* command, double s);
    void startCommand();
    void finishMove();
    void advanceBy(double dt);
    void advanceFall(double dt);
    void advanceSquash(double dt);
    void startHop(double dt);
    void advanceJump(double dt);
    void land();
    void pathAt(double t, double& x, double& y) const;
    void pathVelocityAt(double t, double& vx, double& vy) const;
    void makeLayers(double x, double y);
    void setLayers(double x, double y);
    void dropLayers();
    void clearQueue();
    void clearMoving();
    void scheduleEdge(Field& field, const CellEdge& edge, double tb, double tm, double te,
                      double vb, double vm, double ve);

    FieldObject& owner_;
    int32_t state_ = STATE_STAY;
    double vx_ = 0;
    double vy_ = 0;
    MoveCommand* queue_ = nullptr;
    double currentTime_ = 0;
    double moveTime_ = 0;
    Stretch prev_;
    // The running path per axis: p(t) = source + k1 t + k2 t² + k3 t³.
    double sourceX_ = 0, sourceY_ = 0, targetX_ = 0, targetY_ = 0;
    double k1x_ = 0, k2x_ = 0, k3x_ = 0, k1y_ = 0, k2y_ = 0, k3y_ = 0;
    double endVx_ = 0, endVy_ = 0;
    // The landing: stretch at impact, squash, rebound stretch, impact velocity and speed, and
    // the rebound speed.
    double impactStretch_ = 1, squash_ = 1, reboundStretch_ = 1;
    double impactVx_ = 0, impactVy_ = 0, impactSpeed_ = 0, reboundSpeed_ = 0;
    // The squash's stretch angle, taken from the impact velocity as the piece lands.
    double impactAngle_ = 0;
    // The last stretch angle with the cosine and sine of it and of its negation: through a
    // straight fall, a squash or a hop the angle stays the same from frame to frame. NaN
    // matches no angle.
    double turnAngle_ = std::numeric_limits<double>::quiet_NaN();
    double turnCos_ = 1, turnSin_ = 0, backCos_ = 1, backSin_ = 0;
    kestrel::NumberLayer* xLayer_ = nullptr;
    kestrel::NumberLayer* yLayer_ = nullptr;
    bool chipMoving_ = false;
};

}  // namespace match3
