// The field's side of the play record's undo: a snapshot takes the place of the field's engine.

#include "error/KestrelError.h"
#include "match3/engine/snapshot/EngineLoader.h"
#include "match3/game/field/GameField.h"
#include "utils/ByteArray.h"

namespace match3 {

// The board's objects go, the snapshot is loaded in place of the field's own engine, then
// reloadFromEngine. A load that fails (or an engine the field does not own,
// "engine_not_owned") raises with the engine as it was, its views rebuilt.
void GameField::restoreFromSnapshot(kestrel::ByteArray& data, EngineLoader& loader) {
    if (refusedInsideEngine("restoreFromSnapshot"))
        throw kestrel::KestrelError("inside_engine_call",
                                    "a snapshot cannot be loaded inside an engine call");
    requireEngine();
    if (!engine.owned())
        throw kestrel::KestrelError("engine_not_owned",
                                    "a snapshot loads only into an engine the field owns");
    // The objects go before the engine whose pieces they show, as when a new engine comes.
    reset();
    try {
        engine.replaceOwned([&](std::unique_ptr<Match3Engine>& slot) { loader.load(slot, data); });
    } catch (...) {
        // The engine is the one before the load: its board is shown again.
        reloadFromEngine();
        throw;
    }
    reloadFromEngine();
}

}  // namespace match3
