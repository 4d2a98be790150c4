#pragma once
// Launches the missiles, hands them their targets with the flight time, and books their
// reservations in the lock state that the target search reads. Every reservation is dropped
// at the start of a turn.

#include <cstdint>

#include "match3/engine/trigger/missile/MissileLockState.h"
#include "match3/engine/trigger/missile/MissileTargetSearch.h"

namespace match3 {

class EngineCell;
class EngineColor;
class Field;
class HitSource;
class MissileTargetLock;
class MissileTrigger;
class Side;

class MissileLauncher {
public:
    explicit MissileLauncher(Field& field) : search(field, locks), field_(field) {}
    MissileLauncher(const MissileLauncher&) = delete;
    MissileLauncher& operator=(const MissileLauncher&) = delete;
    // Forgets the targets, walks, pending food and hits of the previous turn.
    void initializeTurn() { locks.clear(); }

    // One missile of the colour from the chip in the cell, order 0 of 1. The caller keeps
    // and disposes its hit; every missile holds a copy. With the double-fly boost each launch
    // makes a twin with the same order and delay.
    void launch1(EngineCell* cell, int32_t type, const EngineColor* color, const HitSource& hit,
                 bool fromMatch, const Side* comboDirection = nullptr, bool comboReverse = false);
    // Two missiles: color for order 0, second for order 1.
    void launch2(EngineCell* cell, int32_t type, const EngineColor* color,
                 const EngineColor* second, const HitSource& hit, bool fromMatch);
    // Three missiles with the colours color, second, color for the orders 0, 1, 2.
    void launch3(EngineCell* cell, int32_t type, const EngineColor* color,
                 const EngineColor* second, const HitSource& hit, bool fromMatch);

    // Searches a target for the missile (a strictly better one than prevTarget when given)
    // and on success sets it with the flight time from the missile's launch cell.
    bool selectTarget(MissileTrigger& missile, int32_t type, EngineCell* prevTarget);
    // The flight to a cell dr rows and dc columns away: distance in hundredths of a cell times
    // the time per cell, divided before the extra time is added.
    static int32_t FlightTime(int64_t dr, int64_t dc, int32_t timePerCell, int32_t extraTime);

    // A reservation of the cell filled from the last search, already engaged.
    MissileTargetLock* addTarget(EngineCell* cell);
    void engageLock(MissileTargetLock& lock);
    void disengageLock(MissileTargetLock& lock);
    void moveTargetLock(MissileTargetLock& lock, EngineCell* newCell);

    Field& field() const { return field_; }

    // The reservations of the flying missiles and the target search that reads them.
    MissileLockState locks;
    MissileTargetSearch search;

private:
    void launch(EngineCell* cell, int32_t type, const EngineColor* color, const HitSource& hit,
                bool fromMatch, int32_t order, int32_t total, const Side* comboDirection,
                bool comboReverse);

    Field& field_;
};

}  // namespace match3
