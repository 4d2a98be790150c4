#pragma once
// The message by which a piece tells the goal machinery that something countable happened:
// the kind, the piece it is about and an optional extra value for the view. Records come
// from a free list; a raise makes one, dispatches it and gives it back, so no receiver may
// keep it past the call.

#include <cstdint>

namespace match3 {

class Chip;
class ComboInstance;
class Cover;
class EngineObject;
class Fossil;
class GoalEventType;
class Plate;
class Subchip;
class Tile;

class GoalEvent {
public:
    // What the target is; receivers choose their handler by it.
    enum class Target : uint8_t { Chip, Subchip, Tile, Cover, Combo, Fossil, Plate };

    static GoalEvent* Make(const GoalEventType& type, Target kind, void* target,
                           const void* extra = nullptr);
    void dispose();

    void consume() { consumed = true; }

    Chip* chip() const { return kind == Target::Chip ? static_cast<Chip*>(target) : nullptr; }
    Subchip* subchip() const {
        return kind == Target::Subchip ? static_cast<Subchip*>(target) : nullptr;
    }
    Tile* tile() const { return kind == Target::Tile ? static_cast<Tile*>(target) : nullptr; }
    Cover* cover() const { return kind == Target::Cover ? static_cast<Cover*>(target) : nullptr; }
    ComboInstance* combo() const {
        return kind == Target::Combo ? static_cast<ComboInstance*>(target) : nullptr;
    }
    Fossil* fossil() const {
        return kind == Target::Fossil ? static_cast<Fossil*>(target) : nullptr;
    }
    Plate* plate() const { return kind == Target::Plate ? static_cast<Plate*>(target) : nullptr; }

    // The target and the extra value as the observer's untyped goal values.
    const EngineObject* source() const { return static_cast<const EngineObject*>(target); }
    const EngineObject* extraObject() const { return static_cast<const EngineObject*>(extra); }

    const GoalEventType* type = nullptr;
    Target kind = Target::Chip;
    void* target = nullptr;
    const void* extra = nullptr;
    bool consumed = false;
};

}  // namespace match3
