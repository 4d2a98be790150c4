#pragma once
// The settings of the omni effect of one kind (1 normal, 2 alternate): the configuration
// modules "game.config.omni_visual" and "game.config.omni_visual2" ("game.config.altomni_..."
// for the alternate kind), its textures by exact name, its shader program and its effect
// templates.
//
// First cut: initialize records that it ran with the debug line "Initialized
// OmniEffectResources of kind $(kind)" (sender "field-resources"); the settings come with the
// omni effect.
// Issue 70 builds the rest.

#include <cstdint>

namespace kestrel {
class LuaState;
class RenderDevice;
class TextureManager;
}  // namespace kestrel

namespace match3 {

class GameConstants;
class ResourceBuilder;

class OmniEffectResources {
public:
    static constexpr int32_t Normal = 1;
    static constexpr int32_t Alternate = 2;

    explicit OmniEffectResources(int32_t kind) : kind_(kind) {}

    void initialize(const GameConstants& constants, kestrel::RenderDevice& device,
                    kestrel::TextureManager& textures, kestrel::LuaState& lua,
                    ResourceBuilder& builder);

    int32_t kind() const { return kind_; }

private:
    int32_t kind_;
};

}  // namespace match3
