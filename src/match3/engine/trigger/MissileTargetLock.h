#pragma once
// A missile's reservation of its target cell, with what the missile will bring there: the
// launcher's lock state lists the cell once per engaged lock and counts the food, aquarium,
// jam and energy-cube deliveries, so later searches see the cell as taken. Pooled.

#include <cstdint>

namespace match3 {

class EngineCell;

class MissileTargetLock {
public:
    static MissileTargetLock* Make(EngineCell* cell);
    void dispose();

    EngineCell* cell = nullptr;
    // A food chip with nothing left to break above it while the road-walk goal is active.
    bool targetsFood = false;
    // A cover of the cell is the aquarium blocker.
    bool targetsAquarium = false;
    // Nothing is left to break above the jam tile layer and the hit carries jam.
    bool targetsJam = false;
    // Nothing is left to break above the chip and the hit carries energy.
    bool targetsEnergycube = false;
    // Whether the lock state holds this lock's entries now.
    bool engaged = false;
};

}  // namespace match3
