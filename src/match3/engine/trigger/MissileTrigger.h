#pragma once
// A missile: waits its launch delay, asks the field's missile launcher for a target, reserves
// it, flies, looks once more for a better target half-way and on arrival hits the cell, fires
// two alternate arrows from it or explodes there. It follows a target chip or cover that
// moves (it holds them as captures) and keeps flying to the last target cell when the piece
// is destroyed. Pooled; becomes active when the field's addTrigger adds it.

#include <cstdint>

#include "match3/engine/event/PoolRef.h"
#include "match3/engine/field/chip/IChipCapture.h"
#include "match3/engine/field/cover/ICoverCapture.h"
#include "match3/engine/trigger/Trigger.h"

namespace match3 {

class Chip;
class Cover;
class EngineCell;
class EngineColor;
class EventTriggerTick;
class HitSource;
class MissileTargetLock;
class Side;

class MissileTrigger final : public Trigger, public IChipCapture, public ICoverCapture {
public:
    static constexpr int32_t TYPE_NORMAL = 0;
    static constexpr int32_t TYPE_ALT_NORMAL = 1;
    static constexpr int32_t TYPE_ALT_LINE_H = 2;
    static constexpr int32_t TYPE_ALT_LINE_V = 3;
    static constexpr int32_t TYPE_ALT_BOMB = 4;

    // Step codes: the first choice after the launch delay, the arrival, the half-way look.
    static constexpr int32_t ID_SELECT = 0;
    static constexpr int32_t ID_ARRIVE = 1;
    static constexpr int32_t ID_RETARGET = 2;

    // A missile launched from the cell (flight times are measured from it) by the chip it
    // holds. It carries its own copy of the hit with protection bypassed.
    static MissileTrigger* Make(EngineCell* cell, int32_t type, const EngineColor* color,
                                int32_t delayTime, const HitSource& hitSource, bool fromMatch,
                                int32_t launchID, int32_t launchedTotal);
    MissileTrigger& withComboInfo(const Side* direction, bool reverse);

    // Aims at the cell (and the chip or cover there, when given) and plans the half-way look
    // and the arrival flyTime ticks from now.
    void setTarget(EngineCell* targetCell, Chip* targetChip, Cover* targetCover, int32_t flyTime);

    void onAdded(Field& field) override;
    void processTick(int32_t timestamp, Field& field, int32_t id) override;
    void onRemoved() override;
    void dispose() override;

    void onChipDestroyed(Chip* chip) override;
    void onChipChangesCell(Chip* chip, EngineCell* oldCell, EngineCell* newCell) override;
    void onCoverDestroyed(Cover* cover) override;
    void onCoverChangesCell(Cover* cover, EngineCell* fromCell, EngineCell* toCell) override;

    int32_t type = TYPE_NORMAL;
    HitSource* hitSource = nullptr;
    int32_t delayTime = 0;
    int32_t flyTime = 0;
    EngineCell* target = nullptr;
    Chip* targetChip = nullptr;
    Cover* targetCover = nullptr;
    // The chip that launched the missile, for the view: it may be gone once the missile flies.
    Chip* source = nullptr;
    EngineCell* sourceCell = nullptr;
    const EngineColor* color = nullptr;
    bool fromMatch = false;
    const Side* comboDirection = nullptr;
    bool comboReverse = false;
    int32_t launchID = 0;
    int32_t launchedTotal = 1;
    MissileTargetLock* lock = nullptr;

private:
    void arrive(Field& field);
    // Returns the reservation to the launcher and forgets the target pieces.
    void release();
    void releaseLock();
    void dropCaptures();

    // The queued half-way look and arrival, withdrawn when the target changes.
    PoolRef<EventTriggerTick> retarget_;
    PoolRef<EventTriggerTick> arrival_;
};

}  // namespace match3
