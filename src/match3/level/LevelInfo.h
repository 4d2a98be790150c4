#pragma once
// The header of a level: colours, move limit, mode, hint gravity mode, excluded seeds,
// restricted boosters, goal tasks and two flags.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "match3/level/LevelColors.h"
#include "match3/level/LevelTask.h"

namespace match3 {

class GravityHintMode;
class LevelMode;

class LevelInfo {
public:
    LevelInfo() = default;
    LevelInfo(const LevelInfo&) = delete;
    LevelInfo& operator=(const LevelInfo&) = delete;

    // The defaults: colours reset, limit and delay 0, no mode, hint gravity auto, no
    // excluded seeds, no restricted boosters, no tasks, both flags off.
    void reset();
    // Exchanges every member with the other header.
    void swap(LevelInfo& other);

    LevelColors& colors() { return colors_; }
    const LevelColors& colors() const { return colors_; }
    std::vector<std::string>& restrictedBoosters() { return restrictedBoosters_; }
    const std::vector<std::string>& restrictedBoosters() const { return restrictedBoosters_; }
    std::vector<LevelTask>& tasks() { return tasks_; }
    const std::vector<LevelTask>& tasks() const { return tasks_; }

    // The engine starts the play with this many moves left.
    int32_t limit = 0;
    // The turn from which the pre-level boosts are released.
    int32_t prelevelDelay = 0;
    const LevelMode* mode = nullptr;
    const GravityHintMode* hintGravity = nullptr;
    // Seeds that plays skip (ExcludedRange); none in place of an empty text.
    std::optional<std::string> excludedSeeds;
    // A generator without a valve gets one built from the chip tags of its sequence.
    bool auto_valves = false;
    // Fishy chips act and show as bubbles.
    bool bubbles_override = false;

private:
    LevelColors colors_;
    std::vector<std::string> restrictedBoosters_;
    std::vector<LevelTask> tasks_;
};

}  // namespace match3
