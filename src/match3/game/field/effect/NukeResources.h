#pragma once
// The settings of one nuke effect kind: its configuration module, its textures, its shader
// program and its effect templates.
//
// First cut: initialize records that it ran with the debug line "Initialized NukeResources
// from $(module)" (sender "field-resources"); the settings come with the nuke effect.
// Issue 70 builds the rest.

#include <string>

namespace kestrel {
class LuaState;
class RenderDevice;
class TextureManager;
}  // namespace kestrel

namespace match3 {

class GameConstants;
class ResourceBuilder;

class NukeResources {
public:
    void initialize(const std::string& module, const GameConstants& constants,
                    kestrel::RenderDevice& device, kestrel::TextureManager& textures,
                    kestrel::LuaState& lua, ResourceBuilder& builder);
};

}  // namespace match3
