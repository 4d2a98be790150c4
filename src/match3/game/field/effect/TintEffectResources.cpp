/*
 * Loads the tint settings and looks up the templates of each colour, with loaded_ turning true
 * only at the end of a complete run.
 */
#include "match3/game/field/effect/TintEffectResources.h"

#include <cmath>
#include <string>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/effect/VisualConfig.h"
#include "match3/game/field/resources/ResourceBuilder.h"

namespace match3 {

// The base parse comes first because the check reads the FlyTime it fills in. Writing the test as
// a negation also rejects NaN, which fails every comparison.
void TintConfig::parseData(const IConfigContext& context, const kestrel::Record& data) {
    Config::parseData(context, data);
    if (!(FlyTime > 0 && std::isfinite(FlyTime)))
        throw kestrel::Error("'FlyTime' must be above 0");
}

// With per_color_effect on, slot answers the colour's index instead of 0, so initialize has to
// fill an entry for every colour.
TintEffectResources::TintEffectResources() {
    per_color_effect = true;
    paint_effects = false;
    effect_offset_x = 20;
    effect_offset_y = -35;
}

void TintEffectResources::initialize(const GameConstants& constants, kestrel::RenderDevice&,
                                     kestrel::ImageManager&, kestrel::TextureManager&,
                                     kestrel::LuaState& lua, ResourceBuilder& builder) {
    kestrel::Log.debug("field-resources", "Initialized TintEffectResources");
    // Cleared first, so that a missing module or an exception from the parse or the builder leaves
    // the set marked as not loaded, even after an earlier success.
    loaded_ = false;
    // Parsing into a local keeps a failed parse from touching tintConfig.
    TintConfig parsed;
    if (!visual_config::Load(lua, Module, constants, parsed))
        return;
    tintConfig = std::move(parsed);
    for (const Color* color : Color::ALL) {
        const auto at = static_cast<size_t>(color->get_index());
        const std::string name(color->getName());
        effect_start[at] = builder.getEffect("OmniLoop");
        effect_loop[at] =
            builder.getEffect(color == &Color::Super ? "Explosion_Chip_super" : "OmniLoop");
        effect_end[at] = builder.getEffect("OmniLoop");
        tintLink[at] = builder.getEffect("TintDrop_" + name);
        tintHits[at] = builder.getEffect("TintHit_" + name);
    }
    loaded_ = true;
}

}  // namespace match3
