/*
 * Empties a script, disposing its chunks and leaving the main name unset.
 */
#include "match3/level/LevelScript.h"

#include "match3/level/OwnedList.h"
#include "match3/level/ScriptChunk.h"

namespace match3 {

void LevelScript::clearChunks() {
    OwnedList::DisposeAll(chunks_);
}

void LevelScript::reset() {
    main.reset();
    clearChunks();
}

}  // namespace match3
