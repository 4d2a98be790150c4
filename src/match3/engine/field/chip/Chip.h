#pragma once
// The base of everything that occupies a cell's chip slot. This holds the cell binding, the
// list of pending chip events, the timers the kernel needs (match lock, protection, decay)
// and the predicates and hooks through which the cell, the field and the turn ask a chip how
// it behaves; every kind overrides what differs from these defaults.

#include <cstdint>

#include "match3/engine/event/PoolRef.h"
#include "match3/engine/field/PieceBase.h"
#include "match3/engine/field/chip/EventChipTick.h"

namespace match3 {

class ChipDestroyReason;
class ChipEventID;
class EngineCell;
class EngineColor;
class EventChip;
class Field;
class HitQueue;
class HitSource;
class PostTurnQueue;
class SpecialGeneratorType;
class Tagged;

class Chip : public PieceBase {
public:
    static const ChipEventID DecayID;
    static const ChipEventID SuperchargeHitID;
    static const ChipEventID UnprotectID;
    static const ChipEventID MatchUnlockID;

    // Gives the chip back to its kind's pool; the base part is released by releaseChip.
    virtual void dispose() = 0;

    // Binds the chip to the cell (target and current cell) and puts it into the cell's slots.
    virtual void putInto(Field& field, EngineCell& cell);
    // Takes the chip out of every slot that holds it and unbinds it.
    virtual void extractFromCell(Field& field);

    // Predicates asked by the cell; the defaults are those of a plain piece.
    virtual bool isSolidifier() const { return false; }
    virtual bool doesHoldSubchip() const { return false; }
    virtual bool isReadyToFall() const { return !isFalling(); }
    virtual bool isFalling() const { return fallingEnd != nullptr; }
    virtual const EngineColor* getColor() const { return nullptr; }
    virtual bool canMatch() const {
        return matchLockEndTimestamp == 0 && protectionEndTimestamp == 0;
    }
    virtual bool canSwap() const { return true; }
    virtual bool canReshuffle(bool weak) const;
    virtual bool willRespondToNearMatch(const EngineColor* color) const;
    virtual bool willRespondToSuperchargeSplash(int32_t colorMask) const;
    virtual bool willAcceptHit(Field& field, const HitSource& hitSource) const;
    // The hit queue destroys the chip (resolveHitChipDestroy); true.
    virtual bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource);
    // Called before the hit queue's tag and acceptance tests.
    virtual void preHit(HitQueue&, EngineCell&, HitSource&) {}
    // The chip's own hit tag: kept unless reset or none yet, else a fresh one from the field.
    virtual int32_t makeTag(Field& field, bool reset = true);
    virtual bool isTransparentForJam() const { return true; }
    virtual bool isBadGuy() const { return false; }
    virtual bool isCoveringFossil(Field& field) const;
    virtual int32_t willAcceptChocolate() const { return 2; }
    virtual bool doesBlockGum(Field& field) const;
    virtual bool doesBlockGrass(Field& field) const;
    virtual int32_t countForGenerator(const SpecialGeneratorType& type) const;
    bool willDecayBefore(int32_t timestamp) const {
        return isDecaying() && decayTimestamp < timestamp;
    }
    bool isDecaying() const { return static_cast<bool>(decaying); }

    // Turn hooks.
    virtual void onTurnBegins(Field& field);
    virtual void finalizeTurn(Field& field);
    virtual void onLeaveActiveFrame() {}
    virtual void onPreMove(Field& field);
    virtual void onPostFullscan(Field& field);
    virtual void postTurn(Field& field, PostTurnQueue& queue);
    virtual void valeSplash(Field& field, PostTurnQueue& queue);
    virtual bool needValeSplash(Field& field) const;
    virtual void onLandsOnFallAwayCell(Field& field);

    // Runs a chip timer; the base handles its four ids and raises "Unhandled chip event '...'"
    // for any other.
    virtual void processTick(int32_t timestamp, Field& field, const ChipEventID& id);
    // One of the chip's events was dropped unprocessed (the turn ended with it queued): the
    // chip lets go of what the event would have ended. The base ends the match lock, the
    // protection and the supercharge at once and completes a pending decay.
    virtual void onEventDropped(EventChip* event);

    // Match lock until now + time; a shorter lock than the pending one changes nothing.
    void lockMatching(Field& field, int32_t time);
    // Starts the decay: the chip leaves the field at now + decayTime; reports
    // onChipDestroyed, then runs onDestroy. Nothing when already decaying.
    void destroy(Field& field, int32_t decayTime, const ChipDestroyReason* reason);
    // What a kind does when destroyed (goal events and the like).
    virtual void onDestroy(Field& field, int32_t decayTime);

    EngineCell* sourceCell = nullptr;
    EngineCell* targetCell = nullptr;
    EngineCell* currentCell = nullptr;
    EventChip* fallingEnd = nullptr;
    int32_t protectionEndTimestamp = 0;
    int32_t matchLockEndTimestamp = 0;
    PoolRef<EventChipTick> matchLockEndEvent;
    int32_t decayTimestamp = 0;
    PoolRef<EventChipTick> decaying;
    bool supercharged = false;
    bool superchargeCarrier = false;
    // Moved by the player's swap this turn.
    bool swapped = false;
    int32_t ownTag = 0;
    Tagged* tagged = nullptr;
    EventChip* firstEvent = nullptr;

protected:
    // Fresh state for a chip taken from a pool.
    void initializeChip();
    // Cancels every pending event and unbinds the chip from its cells.
    void releaseChip();
    // The decay is over: reports onChipDecays, then the chip leaves its cells and is
    // disposed.
    void decay(Field& field);

private:
    Field* decayField_ = nullptr;
};

}  // namespace match3
