#pragma once
// The search side of the missile launcher: scans every active cell for one hit, scores it and
// picks the best target. Until the scan is built no target is ever found.

#include <cstdint>

#include "match3/engine/trigger/missile/MissileTarget.h"

namespace match3 {

class EngineCell;
class Field;
class HitSource;
class MissileLockState;

class MissileTargetSearch {
public:
    MissileTargetSearch(Field& field, const MissileLockState& locks)
        : field_(field), locks_(locks) {}
    MissileTargetSearch(const MissileTargetSearch&) = delete;
    MissileTargetSearch& operator=(const MissileTargetSearch&) = delete;

    // The best target for the hit and missile type, or none; with a previous target only a
    // strictly better one. The answer stays valid until the next search.
    const MissileTarget* findTargetForSource(const HitSource& hitSource, int32_t type,
                                             EngineCell* prevTarget);
    // What the last search left for booking a lock on its answer.
    const HitSource* hitSource() const { return hitSource_; }
    int32_t roadWalkGoalLevel = 0;
    int32_t getChipBlockLevel(EngineCell& cell) const;
    int32_t getTileBlockLevel(EngineCell& cell, int32_t tileLayer) const;

private:
    Field& field_;
    const MissileLockState& locks_;
    const HitSource* hitSource_ = nullptr;
};

}  // namespace match3
