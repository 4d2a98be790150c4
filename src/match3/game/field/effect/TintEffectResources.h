#pragma once
// The settings of the tint effect: "game.config.tint_visual" and its per-colour effects.
//
// The configuration record is read and checked here (TintConfig). First cut of the rest:
// initialize records that it ran with the debug line "Initialized TintEffectResources"
// (sender "field-resources"); the module and the per-colour templates are not loaded yet.
// Issue 70 builds the rest.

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

class TintEffectResources {
public:
    void initialize(const GameConstants& constants, kestrel::RenderDevice& device,
                    kestrel::ImageManager& images, kestrel::TextureManager& textures,
                    kestrel::LuaState& lua, ResourceBuilder& builder);
    // Called each time a match screen controller is made; nothing is reloaded.
    void reinitialize(kestrel::ImageManager&) {}

    TintConfig tintConfig;
};

}  // namespace match3
