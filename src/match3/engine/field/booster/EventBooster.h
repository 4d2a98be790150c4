#pragma once
// The booster event: carries a booster move out on the field at its tick, on the normal
// layer. Pooled; holds its own copy of the move, so the submitted move may change at once.

#include "match3/engine/event/Event.h"
#include "match3/engine/move/EngineMove.h"

namespace match3 {

class BoosterMove;

class EventBooster : public Event {
public:
    static EventBooster* Make(const BoosterMove& booster);

    void process(Match3Engine& engine, int32_t timestamp) override;
    BoosterMove& booster() const;

protected:
    void dispose() override;

private:
    EngineMovePtr booster_;
};

}  // namespace match3
