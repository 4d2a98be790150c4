/*
 * Fills the settings of one omni kind: two link configurations, two mask textures and the phase
 * and hit templates. The kind picks module names, texture names and templates. Configurations and
 * textures are loaded into locals and moved into the members only once they are all there, and
 * loaded_ turns true as the very last step.
 */
#include "match3/game/field/effect/OmniEffectResources.h"

#include <cmath>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/effect/VisualConfig.h"
#include "match3/game/field/resources/ResourceBuilder.h"

namespace match3 {

void OmniConfig::parseData(const IConfigContext& context, const kestrel::Record& data) {
    Config::parseData(context, data);
    // Written as a negated test so that NaN fails too. An infinite Time would leave a link's time
    // at 0 for ever, as each step adds dt / Time.
    if (!(Time > 0 && std::isfinite(Time)))
        throw kestrel::Error("'Time' must be above 0");
    // The upper bound also keeps a beam inside the fixed vertex buffer of OmniLink::render, which
    // holds 2 * (256 + 1) = 514 vertices.
    if (Segments < 1 || Segments > MaxSegments)
        throw kestrel::Error("'Segments' must lie in 1 to 256");
}

OmniEffectResources::OmniEffectResources(int32_t kind) : config1(kind), config2(kind), kind_(kind) {
    // The phases keep their own colours: SingularityEffect::phase paints only when this flag is
    // set.
    paint_effects = false;
}

std::string OmniEffectResources::moduleName(int32_t which) const {
    // Kind 2 with which 2 gives "game.config.altomni_visual2"; a which other than 2 names the
    // first module.
    return std::string("game.config.") + (kind_ == Alternate ? "alt" : "") +
           (which == 2 ? "omni_visual2" : "omni_visual");
}

void OmniEffectResources::initialize(const GameConstants& constants, kestrel::RenderDevice&,
                                     kestrel::TextureManager& textures, kestrel::LuaState& lua,
                                     ResourceBuilder& builder) {
    kestrel::Log.debug("field-resources", "Initialized OmniEffectResources of kind $(kind)",
                       kestrel::Record{{"kind", kind_}});
    // Cleared first, so that an early return or a throw below leaves the set unloaded even when an
    // earlier call had filled it.
    loaded_ = false;
    // Parsed into copies, so that a failing second module leaves the set as it was.
    OmniConfig first(kind_), second(kind_);
    const std::string module1 = moduleName(1), module2 = moduleName(2);
    if (!visual_config::Load(lua, module1, constants, first) ||
        !visual_config::Load(lua, module2, constants, second))
        return;
    const bool alternate = kind_ == Alternate;
    auto mask1 = visual_config::Texture(
        textures, alternate ? "GameField.AltOmniMask1" : "GameField.OmniMask1", module1);
    auto mask2 = visual_config::Texture(
        textures, alternate ? "GameField.AltOmniMask2" : "GameField.OmniMask2", module1);
    config1 = std::move(first);
    config2 = std::move(second);
    omniMaskTexture1 = std::move(mask1);
    omniMaskTexture2 = std::move(mask2);
    effect_start[0] = builder.getEffect("OmniLoop");
    effect_loop[0] = builder.getEffect("OmniLoop");
    effect_end[0] = builder.getEffect(alternate ? "OmniLoop" : "OmniEnd");
    omni_link_hit = builder.getEffect(alternate ? "AltOmni_target" : "Omni_touch");
    loaded_ = true;
}

}  // namespace match3
