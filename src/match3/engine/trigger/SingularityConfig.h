#pragma once
// The input of the singularity launcher, filled by its caller just before use.

#include <cstdint>

namespace match3 {

class EngineCell;
class EngineColor;
class Sequence;

class SingularityConfig {
public:
    static constexpr int32_t COLORS_1 = 1;
    static constexpr int32_t COLORS_2 = 2;
    static constexpr int32_t COLORS_ALL = -1;

    static SingularityConfig Instance;

    // Colours never captured.
    int32_t restricted_colors = 0;
    int32_t colors_count = COLORS_1;
    // Colours preferred when choosing the captured colour.
    int32_t color_mask = 0;
    // The activation colour: the fallback colour and the test colour of the capture.
    const EngineColor* color = nullptr;
    // Step times of the chips' activations and, when set, of their explosions.
    const Sequence* activation_seq = nullptr;
    const Sequence* explosion_seq = nullptr;
    // The action flags given to every captured chip.
    int32_t action = 0;
    EngineCell* cell = nullptr;
    EngineCell* fused_cell = nullptr;
    // Output: when the locks of the schedule end.
    int32_t unlock_time = 0;
};

}  // namespace match3
