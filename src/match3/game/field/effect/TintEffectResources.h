#pragma once
// The settings of the tint effect: "game.config.tint_visual" and its per-colour effects.
// initialize logs the debug line "Initialized TintEffectResources" (sender "field-resources")
// before it loads.

#include "match3/game/field/effect/SingularityEffectResources.h"
#include "match3/utils/Config.h"

namespace kestrel {
class ImageManager;
class LuaState;
class RenderDevice;
class TextureManager;
}  // namespace kestrel

namespace match3 {

class GameConstants;
class ResourceBuilder;

// The drop timings and the arc of the tint links; "CurveConst" arrives in pixels,
// "CurveMul" per pixel.
class TintConfig : public Config {
public:
    double FlyTime = Num("FlyTime", &TintConfig::FlyTime);
    double HitTime = Num("HitTime", &TintConfig::HitTime);
    double GradientTime = Num("GradientTime", &TintConfig::GradientTime);
    double LoopEffectDelay = Num("LoopEffectDelay", &TintConfig::LoopEffectDelay);
    double CurveConst = Length("CurveConst", &TintConfig::CurveConst);
    double CurveMul = LengthFactor("CurveMul", &TintConfig::CurveMul);
    double CurveExp = Num("CurveExp", &TintConfig::CurveExp);

    // The flight's progress is divided by "FlyTime", which must be above 0.
    void parseData(const IConfigContext& context, const kestrel::Record& data) override;
};

class TintEffectResources : public SingularityEffectResources {
public:
    static constexpr const char* Module = "game.config.tint_visual";

    TintEffectResources();

    // Parses the module and looks the templates up. A missing module leaves the set unloaded
    // (warned); any other fault raises naming the module.
    void initialize(const GameConstants& constants, kestrel::RenderDevice& device,
                    kestrel::ImageManager& images, kestrel::TextureManager& textures,
                    kestrel::LuaState& lua, ResourceBuilder& builder);
    // Called each time a match screen controller is made; nothing is reloaded.
    void reinitialize(kestrel::ImageManager&) {}

    bool loaded() const { return loaded_; }

    TintConfig tintConfig;
    // By colour index: the drops ("TintDrop_" + name) and the bursts ("TintHit_" + name).
    Templates tintLink;
    Templates tintHits;

private:
    bool loaded_ = false;
};

}  // namespace match3
