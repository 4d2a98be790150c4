#pragma once
// One timed move of a replay: the engine time in ticks at which it was submitted, and the move.
// Pooled.
//
// The entry owns its engine move, and the type keeps that plain: the move can only be looked
// at through a const pointer that is valid while the entry holds it, or handed over whole with
// takeMove(), after which the taker owns it and the entry holds none. Playback takes the move
// before it queues it in the engine (the queue takes an EngineMovePtr, which a const pointer
// cannot become), so a disposed entry never leaves a holder with a recycled move. A move
// still held when the entry is disposed is disposed with it.

#include <cstdint>

#include "match3/engine/move/EngineMove.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

class ReplayMove {
public:
    int32_t timestamp = 0;

    static ReplayMove* Make(int32_t timestamp, EngineMovePtr move);
    // "t" and, when the record "move" is present, the engine move inside it.
    static ReplayMove* Read(kestrel::IRead& read);
    ReplayMove* clone() const;
    // The move while the entry holds it; none after takeMove or for an entry without one.
    const EngineMove* move() const { return move_.get(); }
    // Hands the move over; the entry holds none afterwards.
    [[nodiscard]] EngineMovePtr takeMove() { return std::move(move_); }
    void dispose();
    void store(kestrel::IStore& store) const;

private:
    friend class kestrel::FreeList<ReplayMove>;
    ReplayMove() = default;

    EngineMovePtr move_;
};

}  // namespace match3
