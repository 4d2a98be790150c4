#pragma once
// The settings of the tint effect: "game.config.tint_visual" and its per-colour effects.
//
// First cut: initialize records that it ran with the debug line "Initialized
// TintEffectResources" (sender "field-resources"); the settings come with the tint effect.
// Issue 70 builds the rest.

namespace kestrel {
class ImageManager;
class LuaState;
class RenderDevice;
class TextureManager;
}  // namespace kestrel

namespace match3 {

class GameConstants;
class ResourceBuilder;

class TintEffectResources {
public:
    void initialize(const GameConstants& constants, kestrel::RenderDevice& device,
                    kestrel::ImageManager& images, kestrel::TextureManager& textures,
                    kestrel::LuaState& lua, ResourceBuilder& builder);
    // Called each time a match screen controller is made; nothing is reloaded.
    void reinitialize(kestrel::ImageManager&) {}
};

}  // namespace match3
