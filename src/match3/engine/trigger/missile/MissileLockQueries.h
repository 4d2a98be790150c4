#pragma once
// The questions the target search asks about a cell under the missiles' reservations: how
// many missiles are locked on it, whether its top cover has already as many as it can take,
// how many levels still stand between a hit and its chip, a tile layer or a fossil, and
// whether it holds or will receive jam or an energy cube.
//
// Level sums are taken in 64 bits (a chest counts 2147483647 levels) and held to 2147483647.

#include <cstdint>
#include <vector>

namespace match3 {

class Cover;
class EngineCell;
class Field;
class MissileLockState;

class MissileLockQueries {
public:
    MissileLockQueries(Field& field, const MissileLockState& locks)
        : field_(field), locks_(locks) {}
    MissileLockQueries(const MissileLockQueries&) = delete;
    MissileLockQueries& operator=(const MissileLockQueries&) = delete;

    int32_t estimateTargeted(const EngineCell* cell) const;
    bool isTargeted(const EngineCell* cell) const;
    bool isOvertargeted(EngineCell& cell);
    // One level is taken off a targeted cell however many locks it has.
    int32_t adjustTargetLevel(int64_t levels, const EngineCell& cell) const;

    int32_t getChipBlockLevel(EngineCell& cell) const;
    int32_t getTileBlockLevel(EngineCell& cell, int32_t tileLayer) const;
    int32_t getFossilBlockLevel(EngineCell& cell) const;

    bool hasJam(int32_t row, int32_t column) const;
    bool hasEnergycube(int32_t row, int32_t column) const;

    Field& field() const { return field_; }
    const MissileLockState& locks() const { return locks_; }

private:
    static bool listed(const std::vector<EngineCell*>& cells, const EngineCell* cell);

    Field& field_;
    const MissileLockState& locks_;
    std::vector<Cover*> pieces_;
};

}  // namespace match3
