/*
 * Gives the toggle scheduler its default time for clams from the field's constants.
 */
#include "match3/engine/field/ClamManager.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/field/Field.h"

namespace match3 {

int32_t ClamManager::defaultTime() const {
    return field().constants().ClamToggleDefaultTime;
}

}  // namespace match3
