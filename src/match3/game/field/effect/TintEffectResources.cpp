#include "match3/game/field/effect/TintEffectResources.h"

#include "log/Logger.h"

namespace match3 {

void TintEffectResources::initialize(const GameConstants&, kestrel::RenderDevice&,
                                     kestrel::ImageManager&, kestrel::TextureManager&,
                                     kestrel::LuaState&, ResourceBuilder&) {
    kestrel::Log.debug("field-resources", "Initialized TintEffectResources");
}

}  // namespace match3
