#pragma once
// The once-a-turn toggle that the clam and jewel managers share. A turn that starts with the
// manager's pieces on active cells plans one toggle at the turn's default tick, as a field
// event; bonus effects push it later (never earlier) until their effects have passed; when
// it fires, the pieces toggle once. Turn 0 never toggles.

#include <cstdint>

#include "match3/engine/event/EventField.h"
#include "match3/engine/event/PoolRef.h"

namespace match3 {

class Field;

class ToggleScheduler {
public:
    ToggleScheduler(Field& field, int32_t eventKind) : field_(field), eventKind_(eventKind) {}
    ToggleScheduler(const ToggleScheduler&) = delete;
    ToggleScheduler& operator=(const ToggleScheduler&) = delete;
    virtual ~ToggleScheduler() = default;

    // No toggle pending; from turn 1 on, one planned at now + the default time when the
    // manager's pieces are on the board.
    void initializeTurn(int32_t turn);
    // A move made during a running turn: plans a new toggle unless one is still queued.
    void initializeTurnPreSwap(int32_t turn);
    // Moves the pending toggle to the tick when that is later; nothing without one.
    void delayToggleUntil(int32_t timestamp);
    void delayToggleFor(int32_t delay);
    // The field event: the pieces toggle once, then nothing is pending.
    void toggle();
    void reset();

    bool willToggle() const { return willToggle_; }
    int32_t toggleTimestamp() const { return toggleTimestamp_; }
    // The latest tick a bonus effect asked for since the reset, whether or not a toggle was
    // pending.
    int32_t delayedUntil() const { return delayedUntil_; }
    Field& field() const { return field_; }

protected:
    virtual bool hasPieces() const = 0;
    virtual void togglePieces() = 0;
    virtual int32_t defaultTime() const = 0;

private:
    Field& field_;
    const int32_t eventKind_;
    bool willToggle_ = false;
    int32_t toggleTimestamp_ = -1;
    int32_t delayedUntil_ = 0;
    PoolRef<EventField> event_;
};

}  // namespace match3
