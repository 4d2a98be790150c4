#pragma once
// The colour effect of omni and tint bonuses: a schedule of actions, one per captured chip and
// moment (links, jam spreads, paints, conversions, charges, the source chip's destruction),
// each run by its own tick. Creators build the schedule with addAction and start it with
// runTrigger; after its last action the singularity decays. Pooled.

#include <cstdint>
#include <functional>
#include <vector>

#include "match3/engine/trigger/Trigger.h"

namespace match3 {

class Chip;
class ChipEvent;
class EngineCell;
class EngineColor;
class SingularityActionInstance;

class SingularityTrigger : public Trigger {
public:
    static constexpr int32_t TYPE_OMNI = 0;
    static constexpr int32_t TYPE_TINT = 1;
    static constexpr int32_t TYPE_ALT_OMNI = 2;

    static SingularityTrigger* Make(EngineCell* cell, Chip* sourceChip, int32_t type,
                                    int32_t hitFlags);
    // The explosion of an omni-like chip: inside the chip's event bracket, a singularity at its
    // cell filled by build, reported, added to the field and run.
    static void Explode(Field& field, Chip* source, const ChipEvent& event, int32_t type,
                        int32_t hitFlags, const std::function<void(SingularityTrigger&)>& build);

    // Appends an action (capturing the chip when given) and reports the capture.
    SingularityActionInstance* addAction(Field& field, Chip* chip, int32_t time, int32_t actionType,
                                         int32_t delay);
    // Queues one tick per action, in list order, at now + the action's time.
    void runTrigger(Field& field);
    // Runs the action with the index id; after the last one the singularity decays.
    void processTick(int32_t timestamp, Field& field, int32_t id) override;
    void dispose() override;

    EngineCell* cell = nullptr;
    // The chip that opened the singularity, for the views; none for the super-colour tint.
    Chip* sourceChip = nullptr;
    int32_t type = TYPE_OMNI;
    // The colour chips are painted into and whose matches are locked.
    const EngineColor* activationColor = nullptr;
    // The colour of a fused bonus (a melded mine's colour).
    const EngineColor* fusedColor = nullptr;
    int32_t colorMask = 0;
    int32_t tag = 0;
    // Supercharged chips take the singularity's tag as their own.
    bool shareSuperchargeTag = false;
    int32_t hitFlags = 0;
    std::vector<SingularityActionInstance*> actions;
    int32_t firedEvents = 0;
};

}  // namespace match3
