/*
 * Loads a visual's Lua configuration into a Config and looks up the textures it names, telling a
 * missing module, which is tolerated, from a broken one, which raises.
 */
#include "match3/game/field/effect/VisualConfig.h"

#include "display/texture/TextureManager.h"
#include "error/Error.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "lua/LuaError.h"
#include "lua/LuaState.h"
#include "lua/modules/LuaUtils.h"
#include "match3/utils/Config.h"

namespace match3::visual_config {

namespace {

// The noreturn mark matters to Load, whose catch blocks call this and must not run on to the code
// that reads the data.
[[noreturn]] void BadConfig(const std::string& module, const std::string& reason) {
    throw kestrel::KestrelError(
        "bad_config", "Bad config '$(module)': $(reason)",
        std::make_shared<kestrel::Record>(kestrel::Record{{"module", module}, {"reason", reason}}));
}

}  // namespace

bool Load(kestrel::LuaState& lua, const std::string& module, const IConfigContext& context,
          Config& config) {
    kestrel::Value data;
    // An exception thrown inside one catch block is not caught by its siblings, so what BadConfig
    // raises here leaves Load as it is and is not wrapped a second time.
    try {
        data = kestrel::LuaUtils::GetConfig(lua, module);
    } catch (const kestrel::LuaError& e) {
        // Lua 5.3's own text for a module no searcher knows, as opposed to one that fails.
        if (std::string(e.what()).find("module '" + module + "' not found") == std::string::npos)
            BadConfig(module, e.what());
        kestrel::Log.warning(LogSender,
                             "Bonus visual configuration $(module) is missing: its effects are "
                             "not drawn",
                             kestrel::Record{{"module", module}});
        return false;
    } catch (const kestrel::Error& e) {
        BadConfig(module, e.what());
    }
    if (!data.isRecord())
        BadConfig(module, "invalid node - expected table");
    try {
        // Parsing writes straight into the caller's config and no copy is kept. A caller that must
        // keep its old settings on failure passes a temporary, as TintEffectResources::initialize
        // does.
        config.parseData(context, *data.asRecord());
    } catch (const kestrel::KestrelError& e) {
        BadConfig(module, e.toString());
    } catch (const kestrel::Error& e) {
        BadConfig(module, e.what());
    }
    return true;
}

std::shared_ptr<kestrel::TextureResource> Texture(const kestrel::TextureManager& textures,
                                                  const std::string& name,
                                                  const std::string& module) {
    // The null check turns an unknown name into an error at load time, so callers get a pointer
    // they can use without testing it.
    std::shared_ptr<kestrel::TextureResource> texture = textures.getTexture(name);
    if (!texture)
        throw kestrel::KestrelError(
            "missing_texture", "Unknown texture '$(name)' named by '$(module)'",
            std::make_shared<kestrel::Record>(kestrel::Record{{"name", name}, {"module", module}}));
    return texture;
}

}  // namespace match3::visual_config
