#pragma once
// Loading of the bonus visuals' configuration modules and their textures, shared by the omni,
// tint and nuke resource records.

#include <memory>
#include <string>

namespace kestrel {
class LuaState;
class TextureManager;
class TextureResource;
}  // namespace kestrel

namespace match3 {

class Config;
class IConfigContext;

namespace visual_config {

constexpr const char* LogSender = "field-resources";

// Parses the table the module returns into `config`. A module that no searcher knows is
// warned about ("Bonus visual configuration $(module) is missing: its effects are not drawn")
// and answers false, leaving `config` as it was; an error inside the module, a module that
// does not return one table and a failing parse raise "bad_config" naming the module and the
// reason.
bool Load(kestrel::LuaState& lua, const std::string& module, const IConfigContext& context,
          Config& config);

// The texture of that exact name; "missing_texture" naming it and the module when the
// registry does not know it.
std::shared_ptr<kestrel::TextureResource> Texture(const kestrel::TextureManager& textures,
                                                  const std::string& name,
                                                  const std::string& module);

}  // namespace visual_config
}  // namespace match3
