#pragma once
// A magic box shot: flies from the box's cell to one target cell, keeps the target locked
// during the flight and on arrival puts a magic chip of the engine's magic colour into it,
// replacing the chip there (counted as destroyed). Pooled.

#include <cstdint>

#include "match3/engine/trigger/Trigger.h"

namespace match3 {

class EngineCell;

class MagicBoxTrigger : public Trigger {
public:
    static constexpr int32_t ID_RECOLOR = 0;

    // Arrives at the absolute tick timestamp.
    static MagicBoxTrigger* Make(EngineCell* sourceCell, EngineCell* cell, int32_t timestamp);

    void onAdded(Field& field) override;
    void processTick(int32_t timestamp, Field& field, int32_t id) override;
    void dispose() override;

    EngineCell* sourceCell = nullptr;
    EngineCell* cell = nullptr;
    int32_t timestamp = 0;

private:
    void arrive(Field& field);
};

}  // namespace match3
