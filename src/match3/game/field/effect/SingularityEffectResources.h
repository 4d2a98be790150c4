#pragma once
// The phase templates an omni or tint singularity effect plays at its bonus: entry 0 of each
// list unless the templates go by colour, then the entry at the colour's index.

#include <array>
#include <cstdint>

#include "display/atlas/DisplayTemplate.h"
#include "match3/level/Color.h"

namespace match3 {

class SingularityEffectResources {
public:
    using Templates = std::array<kestrel::DisplayTemplatePtr, Color::Count>;

    bool paint_effects = true;
    bool per_color_effect = false;
    double effect_offset_x = 0;
    double effect_offset_y = 0;
    Templates effect_start;
    Templates effect_loop;
    Templates effect_end;

    // Null when the set was not loaded (its module is missing).
    const kestrel::DisplayTemplatePtr& get_start_effect(const Color* color) const {
        return effect_start[slot(color)];
    }
    const kestrel::DisplayTemplatePtr& get_loop_effect(const Color* color) const {
        return effect_loop[slot(color)];
    }
    const kestrel::DisplayTemplatePtr& get_end_effect(const Color* color) const {
        return effect_end[slot(color)];
    }

protected:
    size_t slot(const Color* color) const {
        return per_color_effect && color ? static_cast<size_t>(color->get_index()) : 0;
    }
};

}  // namespace match3
