#include "match3/game/field/shoutout/ShoutoutResources.h"

#include "log/Logger.h"

namespace match3 {

void ShoutoutResources::initialize(GameFieldResources&, kestrel::ApplicationContext&) {
    kestrel::Log.debug("field-resources", "Initialized ShoutoutResources");
}

}  // namespace match3
