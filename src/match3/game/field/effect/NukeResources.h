#pragma once
// The settings of one nuke effect kind: its configuration module, its textures, its shader
// program and its effect templates.
//
// The configuration records are read and checked here (NukeConfig::parseData). First cut of
// the rest: initialize records that it ran with the debug line "Initialized NukeResources
// from $(module)" (sender "field-resources"); the module, the ring and palette textures, the
// palette program and the particle templates are not loaded yet.
// Issue 70 builds the rest.

#include <cstdint>
#include <string>
#include <vector>

#include "match3/utils/Config.h"

namespace kestrel {
class LuaState;
class RenderDevice;
class TextureManager;
}  // namespace kestrel

namespace match3 {

class GameConstants;
class ResourceBuilder;

// One expanding ring of a nuke. Lengths arrive in pixels.
class NukeRingConfig : public Config {
public:
    static constexpr int32_t MaxSplitPoints = 64;

    std::string Texture = Str("Texture", &NukeRingConfig::Texture);
    double RingWidth = Length("RingWidth", &NukeRingConfig::RingWidth);
    double TextureWidth = Length("TextureWidth", &NukeRingConfig::TextureWidth);
    double TextureLength = Length("TextureLength", &NukeRingConfig::TextureLength);
    int32_t SplitPoints = Int("SplitPoints", &NukeRingConfig::SplitPoints);
    double GrowLinear = Length("GrowLinear", &NukeRingConfig::GrowLinear);
    double GrowQuad = Length("GrowQuad", &NukeRingConfig::GrowQuad);
    double DissapearDelay = Num("DissapearDelay", &NukeRingConfig::DissapearDelay);
    double DissapearTime = Num("DissapearTime", &NukeRingConfig::DissapearTime);
    double Delay = Num("Delay", &NukeRingConfig::Delay);

    // The drawing divides by the band's width and the texture's length and splits the ring
    // into pieces: "RingWidth" and "TextureLength" must be above 0 and "SplitPoints" lie in
    // 1 to 64, else the parse fails naming the key.
    void parseData(const IConfigContext& context, const kestrel::Record& data) override;
};

class NukeConfig : public Config {
public:
    double Autoscroll1 = Num("Autoscroll1", &NukeConfig::Autoscroll1);
    double Autoscroll2 = Num("Autoscroll2", &NukeConfig::Autoscroll2);
    double AutoscrollChangeStart = Num("AutoscrollChangeStart", &NukeConfig::AutoscrollChangeStart);
    double AutoscrollChangeEnd = Num("AutoscrollChangeEnd", &NukeConfig::AutoscrollChangeEnd);
    double Exp = Num("Exp", &NukeConfig::Exp);
    double Mul = Num("Mul", &NukeConfig::Mul);
    double ScrollMin = Num("ScrollMin", &NukeConfig::ScrollMin);
    double ScrollMax = Num("ScrollMax", &NukeConfig::ScrollMax);
    // The configured value divided by the length scale; segmentLength() cuts it.
    double SegmentLength = LengthFactor("SegmentLength", &NukeConfig::SegmentLength);
    std::string PaletteTexture = Str("PaletteTexture", &NukeConfig::PaletteTexture);
    std::string WindupParticle = Str("WindupParticle", &NukeConfig::WindupParticle);
    std::string ExplosionParticle = Str("ExplosionParticle", &NukeConfig::ExplosionParticle);
    std::string EndParticle = Str("EndParticle", &NukeConfig::EndParticle);
    int32_t UseColor = Int("UseColor", &NukeConfig::UseColor);
    // From the optional list "rings", in list order.
    std::vector<NukeRingConfig> rings;

    // The declared keys, then the rings. The palette exponent is divided by ("Exp" must be
    // above 0), and the scroll speed changes from "AutoscrollChangeStart" to
    // "AutoscrollChangeEnd", which must not lie before it; a failing parse names the key.
    void parseData(const IConfigContext& context, const kestrel::Record& data) override;
    // Pixels of arc one ring segment covers: the scaled value with its fraction cut (0 when
    // it is not finite or out of range).
    int32_t segmentLength() const;
};

class NukeResources {
public:
    void initialize(const std::string& module, const GameConstants& constants,
                    kestrel::RenderDevice& device, kestrel::TextureManager& textures,
                    kestrel::LuaState& lua, ResourceBuilder& builder);

    NukeConfig config;
};

}  // namespace match3
