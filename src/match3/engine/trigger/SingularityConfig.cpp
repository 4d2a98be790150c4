/*
 * Defines the one shared settings object, whose values persist between schedules.
 */
#include "match3/engine/trigger/SingularityConfig.h"

namespace match3 {

SingularityConfig SingularityConfig::Instance;

}  // namespace match3
