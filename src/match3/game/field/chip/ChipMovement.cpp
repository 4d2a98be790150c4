/*
 * Moves one field object along a queue of timed falls and then plays its landing: a fall follows a
 * cubic path, the landing squashes the piece, and a fast enough rebound makes it hop and squash
 * again until it stands. The scheduling methods turn board edges into pooled commands;
 * advanceMoving starts those that are due and steps the current state. Position goes through a
 * pair of override layers on the container, shape through the stretch matrix. Scheduling needs an
 * owner on a field, whose constants give the sizes and bounce numbers.
 */
#include "match3/game/field/chip/ChipMovement.h"

#include <cmath>
#include <limits>
#include <string>

#include "error/Error.h"
#include "fx/props/NumberLayer.h"
#include "fx/props/PropTransform2D.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/subchip/SubchipEdge.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/ChipView.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/level/Side.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

using kestrel::NumberLayer;

constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

kestrel::FreeList<ChipMovement::MoveCommand>& Commands() {
    return kestrel::FreeList<ChipMovement::MoveCommand>::Immortal();
}

bool Shown(const EngineCell* cell) {
    return cell != nullptr && cell->active;
}

bool AnyEndShown(const CellEdge& edge) {
    return Shown(edge.source) || Shown(edge.target);
}

bool HasSubEdges(const CellEdge& edge) {
    return edge.subEdge1 != nullptr && edge.subEdge2 != nullptr;
}

constexpr const char* MissingSide = "fall along an edge without a side";

// Why the fall along the edge cannot be scheduled, or null when every edge it would be
// scheduled on has a shown end and the sides it needs: a refusal comes before anything is
// queued.
const char* Unschedulable(const CellEdge& edge) {
    if (!AnyEndShown(edge))
        return ChipMovement::OutOfBoundsEdge;
    if (HasSubEdges(edge)) {
        const bool first = AnyEndShown(*edge.subEdge1);
        const bool second = AnyEndShown(*edge.subEdge2);
        if (first && second) {
            const char* why = Unschedulable(*edge.subEdge1);
            return why != nullptr ? why : Unschedulable(*edge.subEdge2);
        }
        return Unschedulable(first ? *edge.subEdge1 : *edge.subEdge2);
    }
    // Mirrors the choices of scheduleEdge: a hidden source needs inSide, a hidden target outSide,
    // a portal between shown cells both. A new kind of fall there needs its condition here too, or
    // it could throw with half an edge already queued.
    const bool needsIn = !Shown(edge.source) || (Shown(edge.target) && edge.portal != 0);
    const bool needsOut = Shown(edge.source) && (!Shown(edge.target) || edge.portal != 0);
    if ((needsIn && edge.inSide == nullptr) || (needsOut && edge.outSide == nullptr))
        return MissingSide;
    return nullptr;
}

// A diagonal side becomes the straight side of the active frame that its neighbour cell lies
// beyond, so that the cut runs along the board's edge.
const Side& Adjusted(const Field& field, const Side* side, int32_t row, int32_t column) {
    if (side == nullptr)
        throw kestrel::Error(MissingSide);
    if (side->straight)
        return *side;
    // The bottom is tested first, so it wins a corner: with maxRow 8 and minColumn 0, the side
    // down and left of row 8, column 0 leads to row 9, column -1, and gives Bottom, not Left. A
    // neighbour inside the frame gives Top.
    const int32_t nr = row + side->offsetRow;
    const int32_t nc = column + side->offsetColumn;
    const FieldFrame& frame = field.activeFrame;
    if (nr > frame.maxRow)
        return Side::Bottom;
    if (nc < frame.minColumn)
        return Side::Left;
    if (nc > frame.maxColumn)
        return Side::Right;
    return Side::Top;
}

}  // namespace

// Resets the marks of absent options: NaN for no teleport and no given start speed, null for no
// cut. The target, travel time and end velocity keep what the pooled command last held, so each
// scheduling method must fill them in.
ChipMovement::MoveCommand* ChipMovement::MoveCommand::Make(double startTime) {
    MoveCommand* command = Commands().Take();
    command->next = nullptr;
    command->startTime = startTime;
    command->teleportX = NoValue;
    command->teleportY = NoValue;
    command->startVelocity = NoValue;
    command->sliceSide = nullptr;
    command->portaling = false;
    return command;
}

void ChipMovement::MoveCommand::dispose() {
    next = nullptr;
    Commands().Give(this);
}

ChipMovement::~ChipMovement() {
    dispose();
}

const GameConstants& ChipMovement::constants() const {
    GameField* field = owner_.field();
    if (field == nullptr)
        throw kestrel::Error("chip movement of " + owner_.className() + " without a field");
    return field->constants;
}

double ChipMovement::velocityToScale(double speed) const {
    const GameConstants& c = constants();
    return std::pow(1 + c.StretchFactor * speed, c.StretchExp);
}

// The negated direction turns the travel onto the x axis in buildMatrix. A scale of 1.25 with a
// size of 40 gives an offset of -10.
ChipMovement::Stretch ChipMovement::stretchOf(double vx, double vy) const {
    Stretch s;
    s.angle = -std::atan2(vy, vx);
    s.scale = velocityToScale(std::sqrt(vx * vx + vy * vy));
    s.offset = constants().ChipSizeForStretch * (1 - s.scale);
    return s;
}

// Turns, stretches along x, shifts and turns back, so the piece is drawn out along its travel and
// thinned across it by the inverse (1.25 by 0.8), which keeps its area. Sines and cosines are
// computed only when the angle changes; during a squash it stands still.
void ChipMovement::buildMatrix(const Stretch& s) {
    // The same angle to the bit (-0 is not 0: its sine differs).
    if (!(s.angle == turnAngle_ && std::signbit(s.angle) == std::signbit(turnAngle_))) {
        turnAngle_ = s.angle;
        turnCos_ = std::cos(s.angle);
        turnSin_ = std::sin(s.angle);
        backCos_ = std::cos(-s.angle);
        backSin_ = std::sin(-s.angle);
    }
    kestrel::Matrix2D& matrix = stretchMatrix();
    matrix.makeIdentity();
    matrix.rotateBy(turnCos_, turnSin_);
    matrix.scale(s.scale, 1 / s.scale);
    matrix.translate(s.offset, 0);
    matrix.rotateBy(backCos_, backSin_);
}

// Leaves the queue and layers alone and drops the moving mark without telling the owner, so it is
// meant for a piece that has been stopped first.
void ChipMovement::initialize() {
    vx_ = vy_ = 0;
    state_ = STATE_STAY;
    stretchMatrix().makeIdentity();
    prev_ = Stretch{};
    chipMoving_ = false;
}

void ChipMovement::dispose() {
    dropLayers();
    clearQueue();
}

void ChipMovement::clearQueue() {
    while (queue_ != nullptr) {
        MoveCommand* command = queue_;
        queue_ = command->next;
        command->dispose();
    }
}

void ChipMovement::clearMoving() {
    if (!chipMoving_)
        return;
    chipMoving_ = false;
    owner_.removeMoving();
}

// Existing layers are kept and the given point is then ignored. Both layers are made and dropped
// together, so testing the x layer answers for the pair.
void ChipMovement::makeLayers(double x, double y) {
    kestrel::PropTransform2D* container = owner_.containerTransform();
    if (container == nullptr || xLayer_ != nullptr)
        return;
    xLayer_ = container->x.makeLayer(NumberLayer::OP_SET, x, 1);
    yLayer_ = container->y.makeLayer(NumberLayer::OP_SET, y, 1);
}

void ChipMovement::setLayers(double x, double y) {
    if (xLayer_ == nullptr)
        return;
    xLayer_->setValue(x);
    yLayer_->setValue(y);
}

void ChipMovement::dropLayers() {
    if (xLayer_ == nullptr)
        return;
    // Frozen, their last values fold into the bases: the object stays where it was moved.
    xLayer_->freeze();
    yLayer_->freeze();
    xLayer_ = yLayer_ = nullptr;
}

void ChipMovement::placeAt(int32_t row, int32_t column) {
    GameField* field = owner_.field();
    const double cell = field ? field->constants.CellSize : GameConstants::DefaultCellSize;
    placeAtPoint(column * cell, row * cell);
}

// finish comes first because it drops the layers in use, without which makeLayers would ignore the
// point. Freezing the new layers at once writes the point into the bases.
void ChipMovement::placeAtPoint(double x, double y) {
    finish();
    makeLayers(x, y);
    dropLayers();
}

// Each startTime counts from the start of the command before it, the first from now; s counts from
// now. The walk uses up s along the queue, and a command due later than s is pulled forward, so
// the new one still goes last. Delays 1 and 2 (due at 1 and 3) with s 2.5 become 1 and 1.5, and
// the new one gets 0; with s 4 they stay and the new one gets 1.
void ChipMovement::enqueue(MoveCommand* command, double s) {
    double r = s;
    MoveCommand** tail = &queue_;
    for (MoveCommand* c = queue_; c != nullptr; c = c->next) {
        if (c->startTime > r) {
            c->startTime = r;
            r = 0;
        } else {
            r -= c->startTime;
        }
        tail = &c->next;
    }
    command->startTime = r;
    command->next = nullptr;
    *tail = command;
}

void ChipMovement::advanceMoving(double dt) {
    double r = dt;
    while (queue_ != nullptr) {
        if (queue_->startTime > r) {
            queue_->startTime -= r;
            break;
        }
        r -= queue_->startTime;
        startCommand();
    }
    advanceBy(r);
}

// The current move is ended before the position is read, so the new path begins at the old target,
// not at a point on the way. The command goes back to the pool last, because its fields are read
// until then.
void ChipMovement::startCommand() {
    finishMove();
    dropLayers();
    MoveCommand* command = queue_;
    queue_ = command->next;
    command->next = nullptr;
    const bool teleport = !std::isnan(command->teleportX);
    if (teleport)
        makeLayers(command->teleportX, command->teleportY);
    const double sx = teleport ? command->teleportX : owner_.x();
    const double sy = teleport ? command->teleportY : owner_.y();
    // After a teleport the layers already exist and this changes nothing; otherwise it makes them
    // where the piece stands.
    makeLayers(sx, sy);
    const double tx = command->x;
    const double ty = command->y;
    const double dx = tx - sx;
    const double dy = ty - sy;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double time = command->travelTime;
    sourceX_ = sx;
    sourceY_ = sy;
    targetX_ = tx;
    targetY_ = ty;
    // Keeps a NaN, infinite or non-positive time out of the divisions by its square and cube.
    if (length > 0 && time > 0 && std::isfinite(time)) {
        const double ux = dx / length;
        const double uy = dy / length;
        double vsx = 0;
        double vsy = 0;
        if (state_ == STATE_FALL) {
            // The speed carries over from one fall segment to the next, along the new way.
            const double speed = std::sqrt(vx_ * vx_ + vy_ * vy_);
            vsx = ux * speed;
            vsy = uy * speed;
        } else if (state_ != STATE_STAY) {
            // Coming out of a bounce: finishMove has zeroed the velocity of a hop, while a squash
            // still holds its rebound velocity.
            vsx = vx_;
            vsy = vy_;
        }
        if (!std::isnan(command->startVelocity)) {
            vsx = ux * command->startVelocity;
            vsy = uy * command->startVelocity;
        }
        const double cell = constants().CellSize;
        const double vex = ux * command->endVelocity * cell;
        const double vey = uy * command->endVelocity * cell;
        // The cubic starts at the source with the start velocity and reaches the target at the
        // travel time with the end velocity. For a distance of 100 in time 1, from rest to speed
        // 200, k2 is 100 and k3 is 0, so the path is 100 times t squared.
        const double t2 = time * time;
        const double t3 = t2 * time;
        k1x_ = vsx;
        k2x_ = (3 * dx - (2 * vsx + vex) * time) / t2;
        k3x_ = ((vsx + vex) * time - 2 * dx) / t3;
        k1y_ = vsy;
        k2y_ = (3 * dy - (2 * vsy + vey) * time) / t2;
        k3y_ = ((vsy + vey) * time - 2 * dy) / t3;
        endVx_ = vex;
        endVy_ = vey;
        vx_ = vsx;
        vy_ = vsy;
        moveTime_ = time;
    } else {
        // No direction or no time: the piece stands at the target at once, at rest.
        sourceX_ = tx;
        sourceY_ = ty;
        k1x_ = k2x_ = k3x_ = k1y_ = k2y_ = k3y_ = 0;
        endVx_ = endVy_ = 0;
        vx_ = vy_ = 0;
        // With a move time of 0 the next advanceFall ends this move at once.
        moveTime_ = 0;
        setLayers(tx, ty);
    }
    state_ = STATE_FALL;
    currentTime_ = 0;
    if (!chipMoving_) {
        chipMoving_ = true;
        owner_.addMoving();
    }
    owner_.bringToFront();
    ObjectView* view = owner_.primaryView();
    if (command->sliceSide != nullptr && view != nullptr)
        view->startSlice(command->sliceX, command->sliceY, *command->sliceSide);
    if (command->portaling) {
        if (auto* chipView = dynamic_cast<ChipView*>(view))
            chipView->setPortaling(true);
    }
    command->dispose();
}

// Brings a fall to its end but leaves state_ alone, because it is read afterwards: by startCommand
// to carry the speed over, by land to tell a first impact from a later one.
void ChipMovement::finishMove() {
    ObjectView* view = owner_.primaryView();
    if (auto* chipView = dynamic_cast<ChipView*>(view))
        chipView->setPortaling(false);
    switch (state_) {
        case STATE_FALL:
            setLayers(targetX_, targetY_);
            vx_ = endVx_;
            vy_ = endVy_;
            prev_ = stretchOf(vx_, vy_);
            if (view != nullptr)
                view->endSlice();
            clearMoving();
            break;
        case STATE_BOUNCE_SQUASH:
            advanceSquash(0);
            break;
        case STATE_BOUNCE_JUMP:
            advanceJump(0);
            vx_ = vy_ = 0;
            break;
        default:
            break;
    }
}

// Dropping the layers first keeps the piece where it is and rules out another hop, since
// advanceSquash hops only with layers. A squash thus ends standing; a hop goes to its landing and
// still has one squash to play in place.
void ChipMovement::finish() {
    dropLayers();
    clearQueue();
    clearMoving();
    if (ObjectView* view = owner_.primaryView())
        view->endSlice();
    if (state_ == STATE_BOUNCE_SQUASH) {
        currentTime_ = 2 * constants().SquashTime;
        advanceSquash(0);
    } else if (state_ == STATE_BOUNCE_JUMP) {
        currentTime_ = moveTime_;
        advanceJump(0);
    }
}

void ChipMovement::advanceBy(double dt) {
    switch (state_) {
        case STATE_STAY:
            prev_ = Stretch{};
            break;
        case STATE_FALL:
            advanceFall(dt);
            break;
        case STATE_BOUNCE_SQUASH:
            advanceSquash(dt);
            break;
        case STATE_BOUNCE_JUMP:
            advanceJump(dt);
            break;
        default:
            break;
    }
}

void ChipMovement::pathAt(double t, double& x, double& y) const {
    x = sourceX_ + k1x_ * t + k2x_ * t * t + k3x_ * t * t * t;
    y = sourceY_ + k1y_ * t + k2y_ * t * t + k3y_ * t * t * t;
}

void ChipMovement::pathVelocityAt(double t, double& vx, double& vy) const {
    vx = 3 * k3x_ * t * t + 2 * k2x_ * t + k1x_;
    vy = 3 * k3y_ * t * t + 2 * k2y_ * t + k1y_;
}

void ChipMovement::advanceFall(double dt) {
    currentTime_ += dt;
    if (currentTime_ >= moveTime_) {
        const double beyond = currentTime_ - moveTime_;
        finishMove();
        // A queued command starts here even if its own delay has not run out, so the piece does
        // not bounce between two segments.
        if (queue_ != nullptr) {
            // The next fall starts at once; the time beyond this one's end is not carried over.
            dropLayers();
            startCommand();
            advanceBy(0);
        } else {
            land();
            advanceSquash(beyond);
        }
        return;
    }
    const double t = currentTime_;
    double x = 0;
    double y = 0;
    pathAt(t, x, y);
    setLayers(x, y);
    pathVelocityAt(t, vx_, vy_);
    Stretch s = stretchOf(vx_, vy_);
    // The stretch is mixed with the one the last move ended in, so that it does not jump. Both are
    // taken as vectors along their angle with length scale minus 1, so angles do not wrap and an
    // unstretched piece has no direction. Scale 1.2 at angle 0 and 1.2 at a right angle, half and
    // half, give about 1.14 at 45 degrees.
    if (currentTime_ < BlendTime) {
        const double k = currentTime_ / BlendTime;
        const double nx = std::cos(s.angle) * (s.scale - 1);
        const double ny = std::sin(s.angle) * (s.scale - 1);
        const double px = std::cos(prev_.angle) * (prev_.scale - 1);
        const double py = std::sin(prev_.angle) * (prev_.scale - 1);
        const double mx = k * nx + (1 - k) * px;
        const double my = k * ny + (1 - k) * py;
        s.angle = std::atan2(my, mx);
        s.scale = std::sqrt(mx * mx + my * my) + 1;
        s.offset = k * s.offset + (1 - k) * prev_.offset;
    }
    buildMatrix(s);
}

// Expects the landing velocity in vx_ and vy_, and reads state_ before overwriting it. From
// BounceMin up the velocity is reversed and multiplied by BounceFactor: with 0.3, a landing at 100
// rebounds at 30. Below it the rebound is 0.
void ChipMovement::land() {
    const GameConstants& c = constants();
    const bool first = state_ == STATE_FALL;
    state_ = STATE_BOUNCE_SQUASH;
    moveTime_ = c.SquashTime;
    currentTime_ = 0;
    const double speed = std::sqrt(vx_ * vx_ + vy_ * vy_);
    impactStretch_ = velocityToScale(speed);
    squash_ = 1 / velocityToSquash(speed);
    impactVx_ = vx_;
    impactVy_ = vy_;
    impactAngle_ = -std::atan2(impactVy_, impactVx_);
    impactSpeed_ = speed;
    if (speed >= c.BounceMin) {
        vx_ = -vx_ * c.BounceFactor;
        vy_ = -vy_ * c.BounceFactor;
        reboundSpeed_ = std::sqrt(vx_ * vx_ + vy_ * vy_);
    } else {
        reboundSpeed_ = 0;
        vx_ = vy_ = 0;
    }
    reboundStretch_ = velocityToScale(reboundSpeed_);
    owner_.onBounce(first, reboundSpeed_);
}

// Lasts twice SquashTime: the scale goes from the impact stretch to the squash, then on to the
// rebound stretch. With SquashTime 0.1, times 0.05 and 0.15 both give k 0.5, halfway in and
// halfway out.
void ChipMovement::advanceSquash(double dt) {
    const GameConstants& c = constants();
    const double q = c.SquashTime;
    currentTime_ += dt;
    Stretch s;
    s.angle = impactAngle_;
    if (currentTime_ < 2 * q) {
        if (currentTime_ < q) {
            const double k = currentTime_ / q;
            s.scale = k * squash_ + (1 - k) * impactStretch_;
        } else {
            const double k = 2 - currentTime_ / q;
            s.scale = k * squash_ + (1 - k) * reboundStretch_;
        }
        s.offset = (1 - s.scale) * c.ChipSizeForStretch;
    } else {
        s.scale = reboundStretch_;
        s.offset = -(1 - s.scale) * c.ChipSizeForStretch;
        if (xLayer_ != nullptr && reboundSpeed_ >= MinHopSpeed) {
            // The hop moves the piece back against the impact by twice this offset.
            const double beyond = currentTime_ - 2 * q;
            // The hop points against the impact, so the same stretch shifts the picture the
            // opposite way from the squash. Starting further back makes up for both shifts: with a
            // rebound stretch of 1.1 and a size of 40 the offset is 4, the hop starts 8 back, and
            // the picture does not jump.
            const double back = 2 * s.offset / impactSpeed_;
            targetX_ = xLayer_->value();
            targetY_ = yLayer_->value();
            sourceX_ = targetX_ - back * impactVx_;
            sourceY_ = targetY_ - back * impactVy_;
            startHop(beyond);
            return;
        }
        dropLayers();
        state_ = STATE_STAY;
        prev_ = s;
        buildMatrix(s);
        owner_.onBounceStop();
        return;
    }
    prev_ = s;
    buildMatrix(s);
}

// The piece leaves against the impact at the rebound speed and BounceAccel pulls it back to the
// target; the time is the later root of that motion. With speed 10, acceleration 20 and length 0
// it is 1, and the piece turns at half time, 2.5 away.
void ChipMovement::startHop(double dt) {
    const GameConstants& c = constants();
    const double dx = targetX_ - sourceX_;
    const double dy = targetY_ - sourceY_;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double sr = reboundSpeed_;
    const double a = c.BounceAccel;
    const double time = (sr + std::sqrt(sr * sr + 2 * a * length)) / a;
    k3x_ = k3y_ = 0;
    k1x_ = vx_;
    k1y_ = vy_;
    k2x_ = (dx - vx_ * time) / (time * time);
    k2y_ = (dy - vy_ * time) / (time * time);
    state_ = STATE_BOUNCE_JUMP;
    moveTime_ = time;
    currentTime_ = 0;
    advanceJump(dt);
}

// The path is read no later than its end, so the landing is on the target. Time beyond goes to the
// squash, which may start another hop, so one long step can pass through several bounces.
void ChipMovement::advanceJump(double dt) {
    currentTime_ += dt;
    const double t = std::min(currentTime_, moveTime_);
    double x = 0;
    double y = 0;
    pathAt(t, x, y);
    setLayers(x, y);
    pathVelocityAt(t, vx_, vy_);
    const Stretch s = stretchOf(vx_, vy_);
    if (currentTime_ >= moveTime_) {
        const double beyond = currentTime_ - moveTime_;
        land();
        advanceSquash(beyond);
        return;
    }
    prev_ = s;
    buildMatrix(s);
}

// The start cell is unused: the piece falls from where it stands when the command starts.
void ChipMovement::fallTo(int32_t fromRow, int32_t fromColumn, int32_t targetRow,
                          int32_t targetColumn, double beginTime, double endTime,
                          double endVelocity) {
    (void)fromRow;
    (void)fromColumn;
    const double cell = constants().CellSize;
    MoveCommand* command = MoveCommand::Make(beginTime);
    command->travelTime = endTime - beginTime;
    command->x = targetColumn * cell;
    command->y = targetRow * cell;
    command->endVelocity = endVelocity;
    enqueue(command, beginTime);
}

// Ends a whole cell outside and cuts the view at the edge, half a cell out: with a cell size of
// 40, column 3 and a side to the right, x ends at 160 and the cut lies at 140.
void ChipMovement::fallOut(int32_t fromRow, int32_t fromColumn, const Side& outSide,
                           double beginTime, double endTime, double endVelocity) {
    const double cell = constants().CellSize;
    MoveCommand* command = MoveCommand::Make(beginTime);
    command->travelTime = endTime - beginTime;
    command->x = (fromColumn + outSide.offsetColumn) * cell;
    command->y = (fromRow + outSide.offsetRow) * cell;
    command->endVelocity = endVelocity;
    command->sliceSide = &outSide;
    command->sliceX = (fromColumn + 0.5 * outSide.offsetColumn) * cell;
    command->sliceY = (fromRow + 0.5 * outSide.offsetRow) * cell;
    enqueue(command, beginTime);
}

// Queued without delay, so the piece is placed one cell outside at the next step and takes the
// whole time until endTime to come in. The midpoint of that way is the cell's edge, where the view
// is cut.
void ChipMovement::generateAt(int32_t row, int32_t column, const Side& side, double beginTime,
                              double endTime, double startVelocity, double endVelocity) {
    (void)beginTime;
    const double cell = constants().CellSize;
    MoveCommand* command = MoveCommand::Make(0);
    command->travelTime = endTime;
    command->x = column * cell;
    command->y = row * cell;
    command->teleportX = (column + side.offsetColumn) * cell;
    command->teleportY = (row + side.offsetRow) * cell;
    command->startVelocity = startVelocity;
    command->endVelocity = endVelocity;
    command->sliceSide = &side;
    command->sliceX = (command->teleportX + command->x) / 2;
    command->sliceY = (command->teleportY + command->y) / 2;
    enqueue(command, 0);
}

// The first command leads PortalTeleportOffset cells out of the source; the second teleports to
// the same distance outside the target and moves in. They are queued in this order because the
// second delay counts from the first start: on an empty queue, times 1 and 1.4 give delays 1 and
// 0.4.
void ChipMovement::fallThroughPortal(int32_t fromRow, int32_t fromColumn, int32_t targetRow,
                                     int32_t targetColumn, const Side& outSide, const Side& inSide,
                                     double beginTime, double teleportTime, double endTime,
                                     double teleportVelocity, double endVelocity) {
    const GameConstants& c = constants();
    const double cell = c.CellSize;
    const double p = c.PortalTeleportOffset;
    MoveCommand* in = MoveCommand::Make(beginTime);
    in->travelTime = teleportTime - beginTime;
    in->x = (fromColumn + outSide.offsetColumn * p) * cell;
    in->y = (fromRow + outSide.offsetRow * p) * cell;
    in->endVelocity = teleportVelocity;
    in->sliceSide = &outSide;
    in->sliceX = (fromColumn + 0.5 * outSide.offsetColumn) * cell;
    in->sliceY = (fromRow + 0.5 * outSide.offsetRow) * cell;
    in->portaling = true;
    MoveCommand* out = MoveCommand::Make(teleportTime);
    out->travelTime = endTime - teleportTime;
    out->x = targetColumn * cell;
    out->y = targetRow * cell;
    out->teleportX = (targetColumn + inSide.offsetColumn * p) * cell;
    out->teleportY = (targetRow + inSide.offsetRow * p) * cell;
    out->endVelocity = endVelocity;
    out->sliceSide = &inSide;
    out->sliceX = targetColumn * cell + 0.5 * inSide.offsetColumn * cell;
    out->sliceY = targetRow * cell + 0.5 * inSide.offsetRow * cell;
    out->portaling = true;
    enqueue(in, beginTime);
    enqueue(out, teleportTime);
}

void ChipMovement::fallOnSubedge(Field& field, const SubchipEdge& edge, double beginTime,
                                 double travelTime, double endTime, double velocityStart,
                                 double velocityTravel, double velocityEnd) {
    (void)velocityStart;
    if (edge.source == nullptr || edge.target == nullptr)
        throw kestrel::Error("subchip fall along an edge without both ends");
    const SubchipCell& source = *edge.source;
    const SubchipCell& target = *edge.target;
    if (edge.portal) {
        const Side& out = Adjusted(field, edge.outSide, source.row(), source.column());
        const Side& in = Adjusted(field, edge.inSide, target.row(), target.column());
        fallThroughPortal(source.row(), source.column(), target.row(), target.column(), out, in,
                          beginTime, travelTime, endTime, velocityTravel, velocityEnd);
    } else {
        fallTo(source.row(), source.column(), target.row(), target.column(), beginTime, endTime,
               velocityEnd);
    }
}

void ChipMovement::fallOnEdge(Field& field, const CellEdge& edge, double beginTime,
                              double travelTime, double endTime, double velocityStart,
                              double velocityTravel, double velocityEnd) {
    // Checked whole first: a refusal leaves the queue as it was.
    if (const char* why = Unschedulable(edge))
        throw kestrel::Error(why);
    scheduleEdge(field, edge, beginTime, travelTime, endTime, velocityStart, velocityTravel,
                 velocityEnd);
}

// Two shown halves become two falls that meet at tm with the same velocity, twice vm: times 0, 1,
// 2 split into 0, 0.5, 1 and 1, 1.5, 2. A single shown half gets the whole time. The target is
// read without a null test when the source is hidden, which relies on the check in fallOnEdge.
void ChipMovement::scheduleEdge(Field& field, const CellEdge& edge, double tb, double tm, double te,
                                double vb, double vm, double ve) {
    if (HasSubEdges(edge)) {
        const bool first = AnyEndShown(*edge.subEdge1);
        const bool second = AnyEndShown(*edge.subEdge2);
        if (first && second) {
            scheduleEdge(field, *edge.subEdge1, tb, (tb + tm) / 2, tm, vb, vb + vm, 2 * vm);
            scheduleEdge(field, *edge.subEdge2, tm, (tm + te) / 2, te, 2 * vm, vm + ve, ve);
        } else {
            scheduleEdge(field, first ? *edge.subEdge1 : *edge.subEdge2, tb, tm, te, vb, vm, ve);
        }
        return;
    }
    const EngineCell* source = edge.source;
    const EngineCell* target = edge.target;
    if (!Shown(source)) {
        const Side& in = Adjusted(field, edge.inSide, target->row, target->column);
        generateAt(target->row, target->column, in, tb, te, vb, ve);
    } else if (!Shown(target)) {
        const Side& out = Adjusted(field, edge.outSide, source->row, source->column);
        fallOut(source->row, source->column, out, tb, te, ve);
    } else if (edge.portal != CellEdge::PORTAL_NONE) {
        const Side& out = Adjusted(field, edge.outSide, source->row, source->column);
        const Side& in = Adjusted(field, edge.inSide, target->row, target->column);
        fallThroughPortal(source->row, source->column, target->row, target->column, out, in, tb, tm,
                          te, vm, ve);
    } else {
        fallTo(source->row, source->column, target->row, target->column, tb, te, ve);
    }
}

}  // namespace match3
