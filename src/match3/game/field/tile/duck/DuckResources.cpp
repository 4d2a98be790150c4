#include "match3/game/field/tile/duck/DuckResources.h"

#include "log/Logger.h"

namespace match3 {

void DuckResources::initialize(kestrel::ApplicationContext&, ResourceBuilder&) {
    kestrel::Log.debug("field-resources", "Initialized DuckResources");
}

}  // namespace match3
