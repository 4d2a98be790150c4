/*
 * Checks a nuke's settings and prepares what drawing it needs: textures, particle templates and
 * the palette program. The parseData methods refuse values that would break the ring and palette
 * arithmetic, and prepareResources looks up the ring textures. NukeResources::initialize gathers
 * the parts and marks the set loaded as its last step, which is what NukeEffect tests before using
 * it.
 */
#include "match3/game/field/effect/NukeResources.h"

#include <cmath>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/effect/NukePaletteProgram.h"
#include "match3/game/field/effect/VisualConfig.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "render/RenderProgram.h"
#include "utils/ObjectUtil.h"

namespace match3 {

namespace {

[[noreturn]] void Refuse(const std::string& key, const std::string& rule) {
    throw kestrel::Error("'" + key + "' " + rule);
}

void RequirePositive(const char* key, double value) {
    // Written as a negated test so that NaN is refused along with zero, negative and infinite
    // values.
    if (!(value > 0 && std::isfinite(value)))
        Refuse(key, "must be above 0");
}

}  // namespace

void NukeRingConfig::parseData(const IConfigContext& context, const kestrel::Record& data) {
    Config::parseData(context, data);
    // NukeRing divides by RingWidth, TextureLength and SplitPoints without checks of its own, so
    // these limits protect it.
    RequirePositive("RingWidth", RingWidth);
    RequirePositive("TextureLength", TextureLength);
    if (SplitPoints < 1 || SplitPoints > MaxSplitPoints)
        Refuse("SplitPoints", "must lie in 1 to 64");
}

void NukeConfig::parseData(const IConfigContext& context, const kestrel::Record& data) {
    Config::parseData(context, data);
    // NukeEffect::render divides by 2 * Exp.
    RequirePositive("Exp", Exp);
    // Equal times pass and make the scroll speed jump at once; NaN in either is refused.
    if (!(AutoscrollChangeEnd >= AutoscrollChangeStart))
        Refuse("AutoscrollChangeEnd", "must not lie before 'AutoscrollChangeStart'");
    // Filled aside, so an entry that throws leaves the present rings as they were. Without a
    // "rings" key the list becomes empty.
    std::vector<NukeRingConfig> parsed;
    if (data.has("rings")) {
        const kestrel::ValueArray& list = *kestrel::ObjectUtil::RequireArray(data, "rings");
        parsed.reserve(list.size());
        for (const kestrel::Value& entry : list) {
            if (!entry.isRecord())
                throw kestrel::Error("An entry of 'rings' is not a table but " +
                                     std::string(entry.typeName()));
            parsed.emplace_back().parseData(context, *entry.asRecord());
        }
    }
    rings = std::move(parsed);
}

int32_t NukeConfig::segmentLength() const {
    const double whole = std::trunc(SegmentLength);
    // Catches NaN and values too large for int32_t before the cast. A result of 0, which a length
    // of 0.5 also gives, leads SegmentsPerPiece to its minimum count.
    if (!(std::abs(whole) < 2147483647.0))
        return 0;
    return static_cast<int32_t>(whole);
}

void NukeRingConfig::prepareResources(const kestrel::TextureManager& textures,
                                      const std::string& module) {
    textureObject = visual_config::Texture(textures, Texture, module);
}

void NukeConfig::prepareResources(const kestrel::TextureManager& textures,
                                  const std::string& module) {
    for (NukeRingConfig& ring : rings)
        ring.prepareResources(textures, module);
}

NukeResources::NukeResources() = default;
NukeResources::~NukeResources() = default;

void NukeResources::initialize(const std::string& module, const GameConstants& constants,
                               kestrel::RenderDevice& device, kestrel::TextureManager& textures,
                               kestrel::LuaState& lua, ResourceBuilder& builder) {
    kestrel::Log.debug("field-resources", "Initialized NukeResources from $(module)",
                       kestrel::Record{{"module", module}});
    // Cleared first, so a load that fails or throws leaves the set marked as not loaded.
    loaded_ = false;
    NukeConfig parsed;
    if (!visual_config::Load(lua, module, constants, parsed))
        return;
    parsed.prepareResources(textures, module);
    auto palette = visual_config::Texture(textures, parsed.PaletteTexture, module);
    auto program = std::make_unique<kestrel::RenderProgram>(device, NukePaletteProgram::VS,
                                                            NukePaletteProgram::FS);
    auto effect = [&](const std::string& name) {
        // An empty name gives a null template, which NukeEffect::phase accepts as a phase without
        // particles.
        return name.empty() ? kestrel::DisplayTemplatePtr() : builder.getEffect(name);
    };
    windupEffect = effect(parsed.WindupParticle);
    explosionEffect = effect(parsed.ExplosionParticle);
    endEffect = effect(parsed.EndParticle);
    config = std::move(parsed);
    paletteTexture = std::move(palette);
    // The replacement has already been built by now, so a failure in building it leaves the old
    // program in place.
    if (gradientProgram)
        gradientProgram->dispose();
    gradientProgram = std::move(program);
    loaded_ = true;
}

void NukeResources::dispose() {
    if (gradientProgram)
        gradientProgram->dispose();
}

}  // namespace match3
