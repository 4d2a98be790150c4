/*
 * Builds the external error through its base and logs it as it is created.
 */
#include "match3/engine/error/EngineError.h"

#include "log/Logger.h"

namespace match3 {

EngineExternalError::EngineExternalError(std::string what, const std::string& why)
    : EngineError(std::move(what), why, "EngineExternalError") {
    // The parameter what was moved into the base, so the id is read back through code().
    kestrel::Log.warning("error", "EngineExternalError $(what) generated: $(why)",
                         kestrel::Record{{"what", code()}, {"why", why}});
}

}  // namespace match3
