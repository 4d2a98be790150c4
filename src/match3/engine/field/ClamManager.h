#pragma once
// Toggles the clams once a turn; keeps at most one pending toggle, which bonus effects push
// later. The engine has no clam chip yet (a level's clams are refused at import), so no
// toggle is ever planned; the requests of the effects are still kept (delayedUntil).

#include <cstdint>

#include "match3/engine/field/ToggleScheduler.h"

namespace match3 {

class ClamManager : public ToggleScheduler {
public:
    explicit ClamManager(Field& field) : ToggleScheduler(field, EventField::ClamToggle) {}

protected:
    bool hasPieces() const override { return false; }
    void togglePieces() override {}
    int32_t defaultTime() const override;
};

}  // namespace match3
