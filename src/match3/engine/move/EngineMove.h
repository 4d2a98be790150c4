#pragma once
// One input of the player, a bot, a replay or a play-test: a swap, a tap or a booster.
// A move is a value; validation and execution belong to the move processor.
//
// Ownership: a holder gives a move back with dispose() and must not touch it afterwards.
// Swaps and taps return to their class's free list (Make may hand the object out again);
// booster moves are not pooled and are deleted. EngineMovePtr does that on scope exit.

#include <memory>
#include <string_view>

#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

class EngineMove;

struct EngineMoveDisposer {
    void operator()(EngineMove* move) const;
};
using EngineMovePtr = std::unique_ptr<EngineMove, EngineMoveDisposer>;

class EngineMove {
public:
    virtual ~EngineMove() = default;

    virtual void dispose() = 0;
    virtual EngineMovePtr clone() const = 0;
    // Writes "type" (as a string id) and then the kind's own keys.
    void serialize(kestrel::IStore& store) const;
    virtual std::string_view getTypeID() const = 0;

    // Reads one move from the current record; "unknown move encoded" for any other type.
    static EngineMovePtr Parse(kestrel::IRead& read);

protected:
    virtual void writeData(kestrel::IStore& store) const = 0;
};

inline void EngineMoveDisposer::operator()(EngineMove* move) const {
    if (move)
        move->dispose();
}

}  // namespace match3
