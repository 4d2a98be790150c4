#pragma once
// The dig marker: a rope stretched along one straight side of a zone between two cases just
// beyond the side's ends, two arrows looping in each case, sliding with a wind-up, an
// overshoot and a bounce whenever it moves. It draws itself at SortLayer::DigMarker; in a
// clipped primary field it is drawn past the board's clip too. The motion is a plain model
// (Motion) that the object steps each frame; the four particle effects of the cases live from
// the start of a move until they die out after it. Pooled.

#include <cstdint>
#include <string>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/object/SimpleFieldObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Side;

class DigMarkerObject final : public SimpleFieldObject {
public:
    static constexpr int32_t MovePhaseIdle = 0;
    static constexpr int32_t MovePhaseWindup = 1;
    static constexpr int32_t MovePhaseForward = 2;
    static constexpr int32_t MovePhaseBounce = 3;
    static constexpr int32_t MovePhaseBackdown = 4;

    static constexpr double RopeSegmentLength = 16;
    static constexpr double RopeSpeed = 40;
    static constexpr double RopeDefaultSpeed = 0.5;
    static constexpr double ArrowDefaultSpeed = 0.5;
    static constexpr double ArrowSpeed = 6;
    static constexpr double ArrowScale = 0.5;
    static constexpr double ArrowScalePower = 2;
    static constexpr double ArrowOffsetPower = 0.8;
    static constexpr double ArrowTravel = 35;
    static constexpr double ShakeSpeed = 5;
    static constexpr double ShakeOffset = 3;
    static constexpr double VelocityToSpeedMultiplier = 1.0 / 300;
    static constexpr double MoveAccel = 800;
    static constexpr double MoveBounceAccel = 800;
    static constexpr double MoveBackdownAccel = 800;
    static constexpr double MoveMaxVel = 3000;
    static constexpr double MoveWindupAccel = -120;
    static constexpr double MoveWindupInitialSpeed = 0;
    static constexpr double MoveWindupTime = 0.2;
    static constexpr double MoveOvershootVel = 100;
    static constexpr double MoveBounceVel = 50;
    static constexpr double MoveBackdownVel = 5;
    static constexpr double AppearDistance = 200;
    static constexpr double MoveAppearVelocity = 400;
    static constexpr double DisappearDistance = 400;
    // Midpoints closer than this make no direction: the cases jump to their targets.
    static constexpr double StillDistance = 1e-6;

    struct Point {
        double x = 0;
        double y = 0;
        bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    };

    // The cases' positions in field pixels for a zone's side (cells left, top, right, bottom,
    // inclusive): on the edge's line, 0.08 of a cell beyond its ends.
    static void CasePositions(int32_t left, int32_t top, int32_t right, int32_t bottom,
                              const Side& side, double cellSize, Point& pt1, Point& pt2);

    // The motion of the two cases and the phases of rope, arrows and shake.
    struct Motion {
        // What a start of a move asks of the object.
        enum class Start { Nothing, MakeEffects, Continue, Settled };

        Point pt1, pt2, target1, target2;
        int32_t phase = MovePhaseIdle;
        double time = 0;
        double velocity = 0;
        double nx = 0, ny = 0;
        double zoneNx = 0, zoneNy = 0;
        double ropePhase = 0, arrowPhase = 0, shakePhase = 0;
        double shakeAmp = 0;

        // Current and target positions at once, standing still.
        void placeAt(const Point& p1, const Point& p2);
        Start startMove(const Point& p1, const Point& p2);
        // Slides in from AppearDistance inside the zone, already running forward.
        Start appear();
        Start remove();
        // One frame; true when the move ended in it (the effects stop spawning).
        bool update(double dt);
    };

    static DigMarkerObject* Make(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 const Side& side);

    void onAddedToField(GameField& field) override;
    // Runs "DigMarkerAppear".
    void appear();
    void advance(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Slides away and leaves once "DigMarkerRemove" has ended.
    void remove();

    void update(double dt) override;
    void render(ObjectViewProxy& proxy, GameField* field, kestrel::Render2D& render) override;
    void destroy() override;
    void dispose() override;

    const Motion& motion() const { return motion_; }
    const Side* side() const { return side_; }
    double ropeAngle() const { return ropeAngle_; }
    double caseAngle() const { return caseAngle_; }
    // Sparks 1 and 2, shine 1 and 2 that still run.
    int32_t particleEffects() const;

    std::string className() const override { return "match3::DigMarkerObject"; }

private:
    friend class kestrel::FreeList<DigMarkerObject>;
    DigMarkerObject() = default;
    ~DigMarkerObject() override = default;

    void apply(Motion::Start start);
    void makeEffects();
    void disposeEffects();
    void drawCase(kestrel::Render2D& render, GameField& field, const Point& at, double phase,
                  bool mirrored, kestrel::DisplayObject* sparks, kestrel::DisplayObject* shine);

    Motion motion_;
    const Side* side_ = nullptr;
    int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    double ropeAngle_ = 0;
    double caseAngle_ = 0;
    // Sparks 1, sparks 2, shine 1, shine 2.
    kestrel::DisplayObjectRef effects_[4];
};

}  // namespace match3
