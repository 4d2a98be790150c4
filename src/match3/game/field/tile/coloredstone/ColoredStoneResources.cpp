#include "match3/game/field/tile/coloredstone/ColoredStoneResources.h"

#include "log/Logger.h"

namespace match3 {

void ColoredStoneResources::initialize(kestrel::ApplicationContext&, ResourceBuilder&) {
    kestrel::Log.debug("field-resources", "Initialized ColoredStoneResources");
}

}  // namespace match3
