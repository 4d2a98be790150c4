#pragma once
// One magic box shot in flight: a magic chip drawn above the board flies on a parabola from
// the box's cell to the target cell, in the engine's time (it stands still while the engine
// is held), and on arrival becomes the object of the magic chip the engine put there. The
// engine reuses its shots, so the flight knows its shot through a generation-checked hold.
// Pooled.

#include <cstdint>

#include "match3/engine/event/PoolRef.h"
#include "match3/engine/trigger/MagicBoxTrigger.h"

namespace kestrel {
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class Chip;
class ChipObject;
class CoverMagicBox;
class EngineCell;
class GameField;

class MagicBoxTriggerObject {
public:
    // The parabola's acceleration in pixels per squared flight fraction: at mid flight the
    // chip stands Gravity / 8 pixels above the straight line.
    static constexpr double Gravity = 2500;

    struct Point {
        double x = 0;
        double y = 0;
    };

    // Takes the flying chip, which is already on the field; starts at the box's cell at the
    // engine's current tick. A shot without both cells is refused, nothing taken.
    static MagicBoxTriggerObject* Make(GameField& gameField, ChipObject& chipObject,
                                       CoverMagicBox* box, MagicBoxTrigger& trigger);

    // The flight fraction at the engine tick, within 0 to 1; 1 when the arrival is not after
    // the start.
    static double Fraction(int32_t timestampBegin, int32_t timestampEnd, int32_t now);
    // The place at the flight fraction t: from `begin` at 0 to exactly `end` at 1.
    static Point PositionAt(Point begin, Point end, double t);

    // Places the chip for the engine's current tick; the frame time is not used.
    void update(double dt);
    // The shot arrived: the chip becomes newChip's object at the cell, the old chip (if any)
    // leaves with its magic-box death. The flight no longer holds the chip afterwards.
    void onTriggerHit(EngineCell& cell, Chip* oldChip, Chip& newChip);
    // A chip still in flight is removed from the field at once.
    void dispose();

    bool follows(const MagicBoxTrigger* shot) const { return trigger.is(shot); }

    PoolRef<MagicBoxTrigger> trigger;
    GameField* gameField = nullptr;
    ChipObject* flyingChip = nullptr;
    int32_t timestampBegin = 0;
    int32_t timestampEnd = 0;
    double vx = 0;
    double vy = 0;
    Point posBegin;
    Point posEnd;

private:
    friend class kestrel::FreeList<MagicBoxTriggerObject>;
    MagicBoxTriggerObject() = default;
    ~MagicBoxTriggerObject() = default;
};

}  // namespace match3
