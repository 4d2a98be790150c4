#pragma once
// One timed move of a replay: the engine time in ticks at which it was submitted, and the move.
// Pooled. A holder that hands the engine move on (playback queues it in the engine) takes
// it out with takeMove() before disposing the entry; a move still held is disposed with it.

#include <cstdint>

#include "match3/engine/move/EngineMove.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

class ReplayMove {
public:
    int32_t timestamp = 0;
    EngineMovePtr move;

    static ReplayMove* Make(int32_t timestamp, EngineMovePtr move);
    // "t" and, when the record "move" is present, the engine move inside it.
    static ReplayMove* Read(kestrel::IRead& read);
    ReplayMove* clone() const;
    EngineMovePtr takeMove() { return std::move(move); }
    void dispose();
    void store(kestrel::IStore& store) const;
};

}  // namespace match3
