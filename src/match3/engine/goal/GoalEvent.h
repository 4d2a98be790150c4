#pragma once
// The message by which a piece tells the goal machinery that something countable happened:
// the kind, the piece it is about and an optional extra piece for the view. Records come
// from a free list; a raise makes one, dispatches it and gives it back, so no receiver may
// keep it past the call.

#include <variant>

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

// The piece a goal event is about; receivers choose their handler by its alternative.
using GoalTarget = std::variant<Chip*, Subchip*, Tile*, Cover*, ComboInstance*, Fossil*, Plate*>;

class GoalEvent {
public:
    static GoalEvent* Make(const GoalEventType& type, GoalTarget target,
                           const Cover* extra = nullptr);
    void dispose();

    void consume() { consumed = true; }

    template <class Piece>
    Piece* get() const {
        Piece* const* piece = std::get_if<Piece*>(&target);
        return piece ? *piece : nullptr;
    }
    Chip* chip() const { return get<Chip>(); }
    Subchip* subchip() const { return get<Subchip>(); }
    Tile* tile() const { return get<Tile>(); }
    Cover* cover() const { return get<Cover>(); }
    ComboInstance* combo() const { return get<ComboInstance>(); }
    Fossil* fossil() const { return get<Fossil>(); }
    Plate* plate() const { return get<Plate>(); }

    // The target and the extra piece as the observer's untyped goal values: their identity
    // only, never read through.
    const EngineObject* source() const;
    const EngineObject* extraObject() const { return reinterpret_cast<const EngineObject*>(extra); }

    const GoalEventType* type = nullptr;
    GoalTarget target;
    // The track cover a magnet moves onto; none for every other event.
    const Cover* extra = nullptr;
    bool consumed = false;
};

}  // namespace match3
