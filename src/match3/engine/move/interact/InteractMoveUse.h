/*
 * Declares the tap move, which names one cell for the processor to evaluate and use.
 */
#pragma once

#include <cstdint>

#include "match3/engine/move/EngineMove.h"
#include "utils/FreeList.h"

namespace match3 {

// A tap of one cell. Pooled.
class InteractMoveUse : public EngineMove {
public:
    int32_t fromRow = 0, fromColumn = 0;

    // Returns a bare pointer; wrap it in EngineMovePtr or call dispose() to give it back.
    static InteractMoveUse* Make(int32_t fromRow, int32_t fromColumn);
    static EngineMovePtr Parse(kestrel::IRead& read);

    void dispose() override;
    EngineMovePtr clone() const override;
    std::string_view getTypeID() const override;

protected:
    void writeData(kestrel::IStore& store) const override;
};

}  // namespace match3
