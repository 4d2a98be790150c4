#include "match3/game/field/effect/TintEffectResources.h"

#include <cmath>

#include "error/Error.h"
#include "log/Logger.h"

namespace match3 {

void TintConfig::parseData(const IConfigContext& context, const kestrel::Record& data) {
    Config::parseData(context, data);
    if (!(FlyTime > 0 && std::isfinite(FlyTime)))
        throw kestrel::Error("'FlyTime' must be above 0");
}

void TintEffectResources::initialize(const GameConstants&, kestrel::RenderDevice&,
                                     kestrel::ImageManager&, kestrel::TextureManager&,
                                     kestrel::LuaState&, ResourceBuilder&) {
    kestrel::Log.debug("field-resources", "Initialized TintEffectResources");
}

}  // namespace match3
