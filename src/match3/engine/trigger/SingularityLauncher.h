#pragma once
// Builds the schedules of the tint-like singularities: the super-colour tint's, and the tint
// chip's through the same builder.

#include <cstdint>

namespace match3 {

class Field;
class SingularityConfig;
class SingularityTrigger;

class SingularityLauncher {
public:
    // The locks in which the two schedules differ; the callers spell out each one.
    struct Locks {
        // The cell held until the unlock time for a chip that is given an explosion time.
        enum class ExplodingChipCell { Current, Target };
        ExplodingChipCell explodingChipCell = ExplodingChipCell::Current;
        // With a fused cell, the centre and the fused cell are also held with their chips'
        // matching until the unlock time.
        bool holdFusedMatches = false;
        // The fused cell is released at the unlock time instead of with the centre, after the
        // self-explosion has decayed.
        bool releaseFusedAtUnlock = false;
    };

    // The times of a built schedule, in ticks from its start.
    struct Times {
        // The last captured chip's activation.
        int32_t span = 0;
        // One link time after the last explosion (or the explosion base without explosions).
        int32_t finalTick = 0;
        // When the colour, selection and captured cells' locks end.
        int32_t unlock = 0;
        // The self-explosion of the singularity's source.
        int32_t selfExplosion = 0;
    };

    explicit SingularityLauncher(Field& field) : field_(field) {}
    SingularityLauncher(const SingularityLauncher&) = delete;
    SingularityLauncher& operator=(const SingularityLauncher&) = delete;
    Field& field() const { return field_; }

    // The super-colour tint's schedule: buildSchedule with the launcher's own locks.
    void constructTrigger(SingularityTrigger* trigger, SingularityConfig& config);

    // Captures the chips the config asks for and schedules their actions, then the end actions,
    // on the trigger; locks the activation colour (config.color) for matches and selection, and
    // the centre and fused cells. Writes the config's unlock_time. The source's own actions are
    // the caller's.
    Times buildSchedule(SingularityTrigger& trigger, SingularityConfig& config, const Locks& locks);

private:
    Field& field_;
};

}  // namespace match3
