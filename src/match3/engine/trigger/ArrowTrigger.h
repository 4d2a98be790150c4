#pragma once
// A line arrow: flies from a start cell towards one side, one cell per step, hitting the border
// it crosses in the middle of a step and the cell it reaches at the end, until it has left the
// active frame. A large arrow flies three lanes abreast. Between two steps it also hits chips
// and covers arriving in the cells it hit last. Pooled; becomes active when the field's
// addTrigger adds it.

#include <cstdint>

#include "match3/engine/hit/ExplosionWave.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/trigger/Trigger.h"

namespace match3 {

class EngineCell;
class Side;

class ArrowTrigger : public Trigger, public IExplosionWaveSource {
public:
    static constexpr int32_t Normal = 0;
    static constexpr int32_t Large = 1;
    static constexpr int32_t Snake = 2;
    static constexpr int32_t Drill = 3;
    static constexpr int32_t Alt = 4;
    static constexpr int32_t AltLarge = 5;

    static constexpr int32_t MaskCenterBit = 1;
    static constexpr int32_t MaskTopBit = 2;
    static constexpr int32_t MaskBottomBit = 4;

    // Step codes: the end of a step hits the cell reached, its middle the border crossed.
    static constexpr int32_t ID_STEP_END = 0;
    static constexpr int32_t ID_STEP_MIDDLE = 1;

    static ArrowTrigger* Make(EngineCell* cell, int32_t colorMask, const Side& side, int32_t type,
                              int32_t tag, bool hardLock, int32_t hitFlags,
                              int32_t hitID = HitSource::ID_LINE_ARROW);
    // Ticks an unobstructed arrow needs to cross the larger side of the active frame.
    static int32_t ComputeMaxFlightTime(const Field& field);

    bool isLarge() const { return type == Large || type == AltLarge; }

    void onAdded(Field& field) override;
    void onRemoved() override;
    void processTick(int32_t timestamp, Field& field, int32_t id) override;
    void dispose() override;

    void onChipEnteredExplosionWave(ExplosionWave& wave, Field& field, EngineCell& cell,
                                    Chip& chip) override;
    void onCoverEnteredExplosionWave(ExplosionWave& wave, Field& field, EngineCell& cell,
                                     Cover& cover) override;

    // The cell the current step flies into and its active cell, or none.
    int32_t row = 0;
    int32_t col = 0;
    EngineCell* cell = nullptr;
    const Side* side = nullptr;
    int32_t type = Normal;
    int32_t colorMask = 0;
    // Steps planned so far; indexes the step-time table.
    int32_t travelsCount = 0;
    // The live lanes.
    int32_t activeMask = 0;
    // True until the arrow reported that all its lanes stopped.
    bool alive = false;
    bool hardLock = false;
    // Hit tags of the centre lane and of the side lanes (bit 2 and bit 4).
    int32_t tag = 0;
    int32_t tag_left = 0;
    int32_t tag_right = 0;
    HitSource* hitSource = nullptr;
    ExplosionWave* wave = nullptr;

private:
    void planStep(Field& field, int32_t now);
    void hitBorders(Field& field);
    void hitCells(Field& field);
    // Hits one lane's cell with the lane's tag; whether a piece consumed the hit.
    bool hitCell(Field& field, EngineCell* target, int32_t laneTag);

    int32_t startRow_ = 0;
    int32_t startCol_ = 0;
};

}  // namespace match3
