#include "match3/game/field/effect/OmniEffectResources.h"

#include "log/Logger.h"

namespace match3 {

void OmniEffectResources::initialize(const GameConstants&, kestrel::RenderDevice&,
                                     kestrel::TextureManager&, kestrel::LuaState&,
                                     ResourceBuilder&) {
    kestrel::Log.debug("field-resources", "Initialized OmniEffectResources of kind $(kind)",
                       kestrel::Record{{"kind", kind_}});
}

}  // namespace match3
