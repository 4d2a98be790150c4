#include "match3/game/field/tile/icecream/IceCreamResources.h"

#include "log/Logger.h"

namespace match3 {

void IceCreamResources::initialize(kestrel::ApplicationContext&, ResourceBuilder&) {
    kestrel::Log.debug("field-resources", "Initialized IceCreamResources");
}

}  // namespace match3
