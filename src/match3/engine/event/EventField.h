#pragma once
// A field-wide timer event: the global lock end, a liquid increase, a clam toggle or a jewel
// toggle. Pooled.

#include <cstdint>

#include "match3/engine/event/Event.h"

namespace match3 {

class EventField : public Event {
public:
    static constexpr int32_t GlobalLockEnd = 1;
    static constexpr int32_t LiquidIncrease = 2;
    static constexpr int32_t ClamToggle = 3;
    static constexpr int32_t JewelToggle = 4;

    static EventField* Make(int32_t kind);

    // By kind: 200, 50, 210, 220; "invalid event type" for any other kind.
    int32_t getLayer() const override;
    void process(Match3Engine& engine, int32_t timestamp) override;

    int32_t kind = GlobalLockEnd;

protected:
    void dispose() override;
};

}  // namespace match3
