#pragma once
// The engine's observer: every change on the board is reported through one of these
// operations, synchronously, at the moment it is made. The engine takes no result; an
// observer may only call yield of the engine during a report made inside simulate.
// Brackets: an operation of role Opens (see ListenerSlots.h) is always followed, within the
// same engine call, by its closing operation, and brackets nest; the one exception is the
// pre-level boost bracket (onPrelevelBoostersStart .. onPrelevelBoostersFinish), which
// spans several end-of-turn steps.

#include "match3/engine/observer/ListenerSlots.h"

namespace match3 {

class IMatch3EngineListener {
public:
    virtual ~IMatch3EngineListener() = default;

#define MATCH3_LISTENER_DECLARE(slot, name, role, partner, params, args) \
    virtual void name params = 0;
    MATCH3_LISTENER_SLOTS(MATCH3_LISTENER_DECLARE)
#undef MATCH3_LISTENER_DECLARE
};

}  // namespace match3
