// What the field shows for fossils collected and extracted.

#include "match3/game/field/fossil/FossilReports.h"

#include <string>

#include "match3/engine/field/fossils/Fossil.h"
#include "match3/game/EventContext.h"
#include "match3/game/field/callback/QuestEvents.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/level/fossil/FossilType.h"

namespace match3 {

void FossilReports::fossilCollected(Fossil& fossil) {
    // The started effect is handed straight to the object as its dead effect. This needs the
    // mapping, so it has to come before fossilExtractionEnds removes it.
    if (FieldObject* object = cells_.getObjectMapping(fossil))
        object->setDeadFX(object->runFX("FossilCollected"));
    quests_.raise("fossil_collected", 1)
        .add("score", fossil.type ? fossil.type->score : 0)
        .submit();
}

void FossilReports::fossilExtractionEnds(Fossil& fossil) {
    causes_.end();
    // The area is updated while the fossil is still mapped; dropping its entity comes last.
    cells_.updateFossilArea(&fossil);
    cells_.removeFossilEntity(fossil);
}

void FossilReports::fossilExtractionBegins() {
    causes_.begin(EventContext::FOSSIL_EXTRACT);
}

}  // namespace match3
