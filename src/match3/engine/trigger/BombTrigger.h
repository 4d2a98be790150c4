#pragma once
// An explosion of a pattern around a cell, wave after wave. Half-way through each wave's delay
// it hits the borders between the cells of that wave and of the previous one; at the end of
// the delay it hits the wave's cells together. Chips and covers arriving in the cells of the
// wave that went off last are hit too, until the next wave goes off. Every wave hits with the
// same descriptor and tag. Pooled; becomes active when the field's addTrigger adds it.

#include <cstdint>
#include <utility>
#include <vector>

#include "match3/engine/hit/ExplosionWave.h"
#include "match3/engine/trigger/Trigger.h"

namespace match3 {

class CellsPattern;
class EngineCell;
class ExplosionPattern;
class HitSource;

class BombTrigger : public Trigger, public IExplosionWaveSource {
public:
    // Step codes: the wave goes off, or the middle of its delay.
    static constexpr int32_t ID_WAVE = 0;
    static constexpr int32_t ID_MIDDLE = 1;

    static BombTrigger* Make(EngineCell* cell, int32_t colorMask, const ExplosionPattern* pattern,
                             int32_t tag, int32_t hitFlags, int32_t hitSourceId);
    // The sum of the pattern's wave times: how long an explosion of it lasts.
    static int32_t ComputeMaxHitTime(const Field& field, const ExplosionPattern& pattern);

    void onAdded(Field& field) override;
    void processTick(int32_t timestamp, Field& field, int32_t id) override;
    void dispose() override;

    void onChipEnteredExplosionWave(ExplosionWave& wave, Field& field, EngineCell& cell,
                                    Chip& chip) override;
    void onCoverEnteredExplosionWave(ExplosionWave& wave, Field& field, EngineCell& cell,
                                     Cover& cover) override;

    EngineCell* cell = nullptr;
    int32_t colorMask = 0;
    const ExplosionPattern* pattern = nullptr;
    int32_t tag = 0;
    int32_t hitFlags = 0;
    int32_t hitSourceId = 0;
    // The wave due next.
    int32_t patternIndex = 0;
    HitSource* hitSource = nullptr;
    // The cells watched for arriving chips and covers.
    ExplosionWave* wave = nullptr;
    // The positions (row, column) already reported by onExplosionHitsCell, with or without an
    // active cell there.
    std::vector<std::pair<int32_t, int32_t>> alreadyHitList;

private:
    // Queues the middle and the end of the next wave, or ends the explosion after the last.
    void planWave(Field& field, int32_t now);
    void hitBorders(Field& field);
    void goOff(Field& field);
    const CellsPattern* waveCells(int32_t index) const;
    bool reported(int32_t row, int32_t column) const;
};

}  // namespace match3
