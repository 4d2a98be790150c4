#include "match3/game/field/effect/NukeResources.h"

#include "log/Logger.h"

namespace match3 {

void NukeResources::initialize(const std::string& module, const GameConstants&,
                               kestrel::RenderDevice&, kestrel::TextureManager&, kestrel::LuaState&,
                               ResourceBuilder&) {
    kestrel::Log.debug("field-resources", "Initialized NukeResources from $(module)",
                       kestrel::Record{{"module", module}});
}

}  // namespace match3
