#pragma once
// Changes the colour of the jewel boxes once a turn; keeps at most one pending toggle, which
// the tint and omni chips push later. A toggle is planned when an active cell holds a cover
// on the jewel layer; it asks every such cover to change colour (each box acts through its
// main piece).

#include <cstdint>

#include "match3/engine/field/toggle/ToggleScheduler.h"

namespace match3 {

class JewelManager : public ToggleScheduler {
public:
    explicit JewelManager(Field& field) : ToggleScheduler(field, EventField::JewelToggle) {}
    void initialzeTurn(int32_t turn) { initializeTurn(turn); }

protected:
    bool hasPieces() const override;
    void togglePieces() override;
    int32_t defaultTime() const override;
};

}  // namespace match3
