#pragma once
// The scripts' side of an undo: whether one is ready or must be bought, how many the player
// holds, spending one and opening the purchase.

#include <cstdint>
#include <string>

#include "match3/game/undo/UndoState.h"

namespace match3 {

class IUndoProvider {
public:
    virtual ~IUndoProvider() = default;
    virtual void dispose() {}
    virtual int32_t getCount() = 0;
    virtual UndoState getState() = 0;
    // Consumes one undo; the text names where it came from.
    virtual std::string spendUndo() = 0;
    virtual void buyUndo() = 0;
    virtual void onDebugUndoUsed() = 0;
};

}  // namespace match3
