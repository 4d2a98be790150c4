#pragma once
// The settings of the omni effect of one kind (1 normal, 2 alternate): the configuration
// modules "game.config.omni_visual" and "game.config.omni_visual2" ("game.config.altomni_..."
// for the alternate kind), its two mask textures by exact name and its effect templates.
// initialize logs the debug line "Initialized OmniEffectResources of kind $(kind)" (sender
// "field-resources") before it loads. The beams draw through the renderer's textured program,
// so the set makes no program of its own.

#include <cstdint>
#include <memory>
#include <string>

#include "match3/game/field/effect/SingularityEffectResources.h"
#include "match3/utils/Config.h"

namespace kestrel {
class LuaState;
class RenderDevice;
class TextureManager;
class TextureResource;
}  // namespace kestrel

namespace match3 {

class GameConstants;
class ResourceBuilder;

// One link configuration of an omni beam; lengths arrive in pixels. `Type` is the kind of
// its resource set (1 normal, 2 alternate), given, not read.
class OmniConfig : public Config {
public:
    static constexpr int32_t MaxSegments = 256;

    explicit OmniConfig(int32_t type = 1) : Type(type) {}

    int32_t Type;
    double Time = Num("Time", &OmniConfig::Time);
    double Width = Length("Width", &OmniConfig::Width);
    double TextureLength = Length("TextureLength", &OmniConfig::TextureLength);
    double MaskAutoscroll = Num("MaskAutoscroll", &OmniConfig::MaskAutoscroll);
    double StayScroll = Num("StayScroll", &OmniConfig::StayScroll);
    double ExtensionExp = Num("ExtensionExp", &OmniConfig::ExtensionExp);
    double ExtensionMul = Num("ExtensionMul", &OmniConfig::ExtensionMul);
    double Appear = Num("Appear", &OmniConfig::Appear);
    double Disappear = Num("Disappear", &OmniConfig::Disappear);
    double DisappearScroll = Num("DisappearScroll", &OmniConfig::DisappearScroll);
    int32_t Segments = Int("Segments", &OmniConfig::Segments);
    double LoopEffectDelay = Num("LoopEffectDelay", &OmniConfig::LoopEffectDelay);
    double AppearAlpha = Num("AppearAlpha", &OmniConfig::AppearAlpha);
    double DisappearAlpha = Num("DisappearAlpha", &OmniConfig::DisappearAlpha);
    double TargetEffectAppear = Num("TargetEffectAppear", &OmniConfig::TargetEffectAppear);
    double TargetEffectDisappear = Num("TargetEffectDisappear", &OmniConfig::TargetEffectDisappear);

    // A link's time is divided by "Time" (above 0) and its beam drawn in "Segments" (1 to
    // 256) segments; a failing parse names the key.
    void parseData(const IConfigContext& context, const kestrel::Record& data) override;
};

class OmniEffectResources : public SingularityEffectResources {
public:
    static constexpr int32_t Normal = 1;
    static constexpr int32_t Alternate = 2;

    explicit OmniEffectResources(int32_t kind);

    // Parses both modules, takes the mask textures and looks the templates up. A missing
    // module leaves the set unloaded (warned); any other fault raises naming the module.
    void initialize(const GameConstants& constants, kestrel::RenderDevice& device,
                    kestrel::TextureManager& textures, kestrel::LuaState& lua,
                    ResourceBuilder& builder);

    int32_t kind() const { return kind_; }
    // Whether both modules were found and the set is complete.
    bool loaded() const { return loaded_; }
    // "game.config.omni_visual" and "...omni_visual2", with "alt" before "omni" for kind 2.
    std::string moduleName(int32_t which) const;

    OmniConfig config1;
    OmniConfig config2;
    std::shared_ptr<kestrel::TextureResource> omniMaskTexture1;
    std::shared_ptr<kestrel::TextureResource> omniMaskTexture2;
    // The burst on each linked chip.
    kestrel::DisplayTemplatePtr omni_link_hit;

private:
    int32_t kind_;
    bool loaded_ = false;
};

}  // namespace match3
