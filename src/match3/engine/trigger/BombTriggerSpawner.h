#pragma once
// Announces an explosion and starts it after a delay.

#include <cstdint>

namespace match3 {

class EngineCell;
class ExplosionPattern;
class Field;

class BombTriggerSpawner {
public:
    // Queues a pre-explode event at the current tick and an explode event at the current tick
    // + delay, both with the same fields; with delay 0 the pre-explode event runs first.
    static void Run(Field& field, EngineCell* cell, const void* source, int32_t kind, int32_t delay,
                    int32_t colorMask, int32_t hit_flags, const ExplosionPattern* pattern,
                    int32_t tag, int32_t hitSourceID);
};

}  // namespace match3
