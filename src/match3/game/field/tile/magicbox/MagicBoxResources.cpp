#include "match3/game/field/tile/magicbox/MagicBoxResources.h"

#include "log/Logger.h"

namespace match3 {

void MagicBoxResources::initialize(kestrel::ApplicationContext&, ResourceBuilder&) {
    kestrel::Log.debug("field-resources", "Initialized MagicBoxResources");
}

}  // namespace match3
