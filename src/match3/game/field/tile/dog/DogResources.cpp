#include "match3/game/field/tile/dog/DogResources.h"

#include "log/Logger.h"

namespace match3 {

void DogResources::initialize(ResourceBuilder&) {
    kestrel::Log.debug("field-resources", "Initialized DogResources");
}

}  // namespace match3
