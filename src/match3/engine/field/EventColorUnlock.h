#pragma once
// The end of a colour lock (match, generation or selection) on layer 200. Pooled. Dropped
// unprocessed, it still gives back its counts, so no colour stays locked past the turn.

#include <cstdint>

#include "match3/engine/event/Event.h"

namespace match3 {

class EventColorUnlock : public Event {
public:
    static constexpr int32_t MATCH = 0;
    static constexpr int32_t GENERATOR = 1;
    static constexpr int32_t SELECTION = 2;

    static EventColorUnlock* Make(int32_t colorMask, int32_t type);

    int32_t getLayer() const override { return LAYER_UNLOCK; }
    void process(Match3Engine& engine, int32_t timestamp) override;
    void onDropped(Match3Engine& engine) override;

    int32_t colorMask = 0;
    int32_t type = MATCH;

protected:
    void dispose() override;
};

}  // namespace match3
