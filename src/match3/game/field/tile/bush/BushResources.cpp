#include "match3/game/field/tile/bush/BushResources.h"

#include "log/Logger.h"

namespace match3 {

void BushResources::initialize(kestrel::ApplicationContext&, ResourceBuilder&) {
    kestrel::Log.debug("field-resources", "Initialized BushResources");
}

}  // namespace match3
