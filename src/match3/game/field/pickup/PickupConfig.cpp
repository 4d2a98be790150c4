#include "match3/game/field/pickup/PickupConfig.h"

#include "log/Logger.h"

namespace match3 {

void PickupConfig::initialize(kestrel::ApplicationContext&, GameFieldResources&,
                              const GameConstants&, const std::string& module) {
    module_ = module;
    kestrel::Log.debug("field-resources", "Initialized PickupConfig from $(module)",
                       kestrel::Record{{"module", module_}});
}

void PickupConfig::dispose() {
    kestrel::Log.debug("field-resources", "Disposed PickupConfig of $(module)",
                       kestrel::Record{{"module", module_}});
}

}  // namespace match3
