/*
 * Declares the swap move, whose cells the processor reads directly to evaluate and perform it.
 */
#pragma once

#include <cstdint>

#include "match3/engine/move/EngineMove.h"
#include "utils/FreeList.h"

namespace match3 {

// A swap of two neighbouring cells. Pooled.
class InteractMoveSwap : public EngineMove {
public:
    // Not checked here: equal or distant cells can be held, and it is the swap's evaluation that
    // accepts or refuses them.
    int32_t fromRow = 0, fromColumn = 0, toRow = 0, toColumn = 0;

    static InteractMoveSwap* Make(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                                  int32_t toColumn);
    static EngineMovePtr Parse(kestrel::IRead& read);

    void dispose() override;
    EngineMovePtr clone() const override;
    std::string_view getTypeID() const override;

protected:
    void writeData(kestrel::IStore& store) const override;
};

}  // namespace match3
