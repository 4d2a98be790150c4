#pragma once
// One scheduled action of a singularity: what to do to which chip, and when. The action holds
// its chip as a capture, so a chip released before the action runs leaves it empty. Pooled.

#include <cstdint>

#include "match3/engine/field/chip/IChipCapture.h"

namespace match3 {

class Field;
class SingularityTrigger;

class SingularityActionInstance final : public IChipCapture {
public:
    static constexpr int32_t ACTION_PAINT_TO_SINGULARITY_COLOR_BIT = 1;
    static constexpr int32_t ACTION_CONVERT_TO_MINE = 4;
    static constexpr int32_t ACTION_CONVERT_TO_LINE = 8;
    static constexpr int32_t ACTION_CONVERT_TO_BOMB = 16;
    static constexpr int32_t ACTION_DESTROY = 64;
    static constexpr int32_t ACTION_CHARGE = 128;
    static constexpr int32_t ACTION_DISCHARGE = 256;
    static constexpr int32_t ACTION_OMNI_LINK = 512;
    static constexpr int32_t ACTION_TINT_LINK = 1024;
    static constexpr int32_t ACTION_BONUS_SCAN = 2048;
    static constexpr int32_t ACTION_LOCK = 4096;
    static constexpr int32_t ACTION_END = 8192;
    static constexpr int32_t ACTION_FIRE_MISSILES = 16384;
    static constexpr int32_t ACTION_SPREAD_JAM = 32768;
    static constexpr int32_t ACTION_PRE_END = 65536;
    static constexpr int32_t ACTION_CONVERT_TO_ALTMINE = 131072;
    static constexpr int32_t ACTION_CONVERT_TO_ALTLINE = 262144;
    static constexpr int32_t ACTION_CONVERT_TO_ALTBOMB = 524288;
    static constexpr int32_t ACTION_ALT_OMNI_FIRE_FUSE = 1048576;
    static constexpr int32_t ACTION_TAG_COL = 2097152;
    static constexpr int32_t ACTION_TAG_ROW = 4194304;

    static SingularityActionInstance* Make(SingularityTrigger* parent, Chip* chip, int32_t time,
                                           int32_t actionType, int32_t delay);
    // Runs the action on its chip (nothing when the chip is gone or lies in no cell).
    void process(int32_t timestamp, Field& field);
    // Releases the chip and returns the action to its pool.
    void dispose();

    void onChipDestroyed(Chip* chip) override;
    void onChipChangesCell(Chip*, EngineCell*, EngineCell*) override {}

    SingularityTrigger* parent = nullptr;
    Chip* chip = nullptr;
    // Ticks after the schedule starts.
    int32_t time = 0;
    int32_t actionType = 0;
    // The action's own duration: the charge's fuse, the lock's length, the decay time.
    int32_t timeDelay = 0;

private:
    // Everything but the listener bracket.
    void act(Field& field);
    void fireMissiles(Field& field);
    void bonusScan(Field& field);
    void spreadJam(Field& field);
    // Replaces the chip by the bonus of the conversion bit; whether it did.
    bool convert(Field& field, bool& painted);
    // Paints the chip into the singularity's colour; whether it had to be replaced.
    bool paint(Field& field);
    void charge(Field& field, bool painted, bool morphed);
    void destroySource(Field& field);
    // The action holds the chip that replaced its own.
    void rebind(Chip* replacement);
};

}  // namespace match3
