#include "match3/game/field/tile/cage/CageResources.h"

#include "log/Logger.h"

namespace match3 {

void CageResources::initialize(kestrel::ApplicationContext&, ResourceBuilder&) {
    kestrel::Log.debug("field-resources", "Initialized CageResources");
}

}  // namespace match3
