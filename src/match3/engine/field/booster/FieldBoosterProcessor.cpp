#include "match3/engine/field/booster/FieldBoosterProcessor.h"

#include "match3/engine/field/Field.h"
#include "match3/engine/observer/IMatch3EngineListener.h"

namespace match3 {

void FieldBoosterProcessor::applyBooster(BoosterMove& booster) {
    field_.listener().onBoosterApplied(&booster);
}

}  // namespace match3
