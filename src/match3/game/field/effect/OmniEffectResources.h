#pragma once
// The settings of the omni effect of one kind (1 normal, 2 alternate): the configuration
// modules "game.config.omni_visual" and "game.config.omni_visual2" ("game.config.altomni_..."
// for the alternate kind), its textures by exact name, its shader program and its effect
// templates.
//
// The link configuration record is read and checked here (OmniConfig). First cut of the rest:
// initialize records that it ran with the debug line "Initialized OmniEffectResources of kind
// $(kind)" (sender "field-resources"); the modules, mask textures and templates are not
// loaded yet.
// Issue 70 builds the rest.

#include <cstdint>

#include "match3/utils/Config.h"

namespace kestrel {
class LuaState;
class RenderDevice;
class TextureManager;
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

class OmniEffectResources {
public:
    static constexpr int32_t Normal = 1;
    static constexpr int32_t Alternate = 2;

    explicit OmniEffectResources(int32_t kind) : config1(kind), config2(kind), kind_(kind) {}

    void initialize(const GameConstants& constants, kestrel::RenderDevice& device,
                    kestrel::TextureManager& textures, kestrel::LuaState& lua,
                    ResourceBuilder& builder);

    int32_t kind() const { return kind_; }

    OmniConfig config1;
    OmniConfig config2;

private:
    int32_t kind_;
};

}  // namespace match3
