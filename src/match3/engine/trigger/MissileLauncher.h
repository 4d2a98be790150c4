#pragma once
// Launches missiles and remembers their targets within a turn. Until the missiles exist the
// launcher keeps a record of every launch asked of it, in order.

#include <cstdint>
#include <vector>

#include "match3/engine/trigger/missile/MissileLockState.h"
#include "match3/engine/trigger/missile/MissileTargetSearch.h"

namespace match3 {

class EngineCell;
class EngineColor;
class Field;
class HitSource;
class Side;

class MissileLauncher {
public:
    // One launch: the cell it starts from, the missile type, the colours by launch order, the
    // hit the missiles copy and the from-match flag.
    struct Launch {
        EngineCell* cell = nullptr;
        int32_t type = 0;
        std::vector<const EngineColor*> colors;
        int32_t sourceId = 0;
        int32_t colorMask = 0;
        int32_t tag = 0;
        int32_t flags = 0;
        EngineCell* origin = nullptr;
        bool fromMatch = false;
        // The side the missile's picture turns to and whether it is reversed (alternate
        // combos only).
        const Side* comboDirection = nullptr;
        bool comboReverse = false;
    };

    explicit MissileLauncher(Field& field) : search(field, locks), field_(field) {}
    MissileLauncher(const MissileLauncher&) = delete;
    MissileLauncher& operator=(const MissileLauncher&) = delete;
    // Forgets the targets, walks, pending food and hits of the previous turn.
    void initializeTurn() { launches_.clear(); }
    // One missile of the colour from the chip in the cell.
    void launch1(EngineCell* cell, int32_t type, const EngineColor* color, const HitSource& hit,
                 bool fromMatch, const Side* comboDirection = nullptr, bool comboReverse = false);
    // Two missiles: color for launch order 0, second for order 1.
    void launch2(EngineCell* cell, int32_t type, const EngineColor* color,
                 const EngineColor* second, const HitSource& hit, bool fromMatch);
    // Three missiles with the colours color, second, color for the launch orders 0, 1, 2.
    void launch3(EngineCell* cell, int32_t type, const EngineColor* color,
                 const EngineColor* second, const HitSource& hit, bool fromMatch);
    const std::vector<Launch>& launches() const { return launches_; }
    Field& field() const { return field_; }

    // The reservations of the flying missiles and the target search that reads them.
    MissileLockState locks;
    MissileTargetSearch search;

private:
    void record(EngineCell* cell, int32_t type, std::vector<const EngineColor*> colors,
                const HitSource& hit, bool fromMatch);

    Field& field_;
    std::vector<Launch> launches_;
};

}  // namespace match3
