#pragma once
// The settings of one nuke effect kind: its configuration module, its ring and palette
// textures, its palette program and its particle templates. initialize logs the debug line
// "Initialized NukeResources from $(module)" (sender "field-resources") before it loads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/atlas/DisplayTemplate.h"
#include "match3/utils/Config.h"

namespace kestrel {
class LuaState;
class RenderProgram;
class RenderDevice;
class TextureManager;
class TextureResource;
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
    // Takes "Texture" from the registry ("missing_texture" naming it and the module).
    void prepareResources(const kestrel::TextureManager& textures, const std::string& module);

    std::shared_ptr<kestrel::TextureResource> textureObject;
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
    void prepareResources(const kestrel::TextureManager& textures, const std::string& module);
};

class NukeResources {
public:
    NukeResources();
    ~NukeResources();
    NukeResources(const NukeResources&) = delete;
    NukeResources& operator=(const NukeResources&) = delete;

    // Parses the module (rings included), takes the ring and palette textures, builds the
    // palette program and looks the non-empty particle templates up. A missing module leaves
    // the kind unloaded (warned); any other fault raises naming the module.
    void initialize(const std::string& module, const GameConstants& constants,
                    kestrel::RenderDevice& device, kestrel::TextureManager& textures,
                    kestrel::LuaState& lua, ResourceBuilder& builder);
    // Releases the program while the render device still exists.
    void dispose();

    bool loaded() const { return loaded_; }

    NukeConfig config;
    // Each null when its name is empty.
    kestrel::DisplayTemplatePtr windupEffect;
    kestrel::DisplayTemplatePtr explosionEffect;
    kestrel::DisplayTemplatePtr endEffect;
    std::shared_ptr<kestrel::TextureResource> paletteTexture;
    std::unique_ptr<kestrel::RenderProgram> gradientProgram;

private:
    bool loaded_ = false;
};

}  // namespace match3
