#include "match3/game/field/effect/OmniEffectResources.h"

#include <cmath>

#include "error/Error.h"
#include "log/Logger.h"

namespace match3 {

void OmniConfig::parseData(const IConfigContext& context, const kestrel::Record& data) {
    Config::parseData(context, data);
    if (!(Time > 0 && std::isfinite(Time)))
        throw kestrel::Error("'Time' must be above 0");
    if (Segments < 1 || Segments > MaxSegments)
        throw kestrel::Error("'Segments' must lie in 1 to 256");
}

void OmniEffectResources::initialize(const GameConstants&, kestrel::RenderDevice&,
                                     kestrel::TextureManager&, kestrel::LuaState&,
                                     ResourceBuilder&) {
    kestrel::Log.debug("field-resources", "Initialized OmniEffectResources of kind $(kind)",
                       kestrel::Record{{"kind", kind_}});
}

}  // namespace match3
