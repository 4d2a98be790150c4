#pragma once
// A named explosion made of timed waves. A wave's time is its delay after the previous wave
// (the first: after the explosion starts); a wave without a cell pattern is a pause.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "match3/engine/math/CellsPattern.h"

namespace match3 {

class ExplosionWavePattern {
public:
    ExplosionWavePattern(int32_t time, std::shared_ptr<const CellsPattern> pattern)
        : time(time), pattern(std::move(pattern)) {}

    const int32_t time;
    // The wave's offsets, or nullptr for a pause.
    const std::shared_ptr<const CellsPattern> pattern;
};

class ExplosionPattern {
public:
    explicit ExplosionPattern(std::string id) : id_(std::move(id)) {}

    // Appends a wave; returns this pattern so that waves can be chained.
    ExplosionPattern& addWave(int32_t time, std::shared_ptr<const CellsPattern> pattern);

    const std::string& id() const { return id_; }
    const std::vector<ExplosionWavePattern>& waves() const { return waves_; }

private:
    std::string id_;
    std::vector<ExplosionWavePattern> waves_;
};

}  // namespace match3
