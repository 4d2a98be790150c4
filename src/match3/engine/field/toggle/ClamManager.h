#pragma once
// Toggles the clams once a turn; keeps at most one pending toggle, which bonus effects and
// missiles aimed at clams push later. A toggle is planned when an active cell holds a clam;
// it toggles every clam in an active cell without covers.

#include <cstdint>

#include "match3/engine/field/toggle/ToggleScheduler.h"

namespace match3 {

class ClamManager : public ToggleScheduler {
public:
    explicit ClamManager(Field& field) : ToggleScheduler(field, EventField::ClamToggle) {}

protected:
    bool hasPieces() const override;
    void togglePieces() override;
    int32_t defaultTime() const override;
};

}  // namespace match3
