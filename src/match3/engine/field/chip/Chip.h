#pragma once
// The base of everything that occupies a cell's chip slot. It holds the binding to the cells
// of the field and the fall state, the list of pending chip events with the timers built on
// it (protection, match lock, decay, the supercharge hit), the once-only proc, the captures
// that hold the chip, the covers that travel with it and its hit tags, and the predicates and
// hooks through which the field, the hit pipeline, generators, goals and effects ask a kind
// how it behaves; every kind overrides what differs from these defaults.

#include <cstdint>
#include <string>

#include "match3/engine/event/PoolRef.h"
#include "match3/engine/field/PieceBase.h"
#include "match3/engine/field/chip/EventChipFall.h"
#include "match3/engine/field/chip/EventChipTick.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class ActivationEvent;
class ChipCaptureNode;
class ChipDestroyReason;
class ChipEventID;
class ChipKind;
class Cover;
class EngineCell;
class EngineColor;
class EventChip;
class EventChipFall;
class Field;
class HitQueue;
class HitSource;
class IChipCapture;
class Match3Engine;
class PostTurnQueue;
class SpecialGeneratorType;
class Tagged;

class Chip : public PieceBase {
public:
    static const ChipEventID DecayID;
    static const ChipEventID SuperchargeHitID;
    static const ChipEventID UnprotectID;
    static const ChipEventID MatchUnlockID;

    // Releases the chip (captures told, events cancelled, covers released, cells cleared);
    // pooled kinds then give it back to their free list.
    virtual void dispose() = 0;
    // A pooled kind answers with the reader of its pool's generation, so that a holder known
    // only by the base class can tell when the chip went back to its pool; a chip outside
    // any pool answers none.
    virtual BasePoolRef<Chip>::GenerationFn poolGeneration() const { return nullptr; }
    // What the missile search asks of the special chips; each kind answers for itself.
    virtual bool isDiamond() const { return false; }
    virtual bool isFood() const { return false; }
    virtual bool isWaterFish() const { return false; }
    // A chip that holds other pieces until it breaks.
    virtual bool isContainer() const { return false; }
    // A chip whose goal value runs out with time, for its levels.
    virtual bool isTimeSensitive(int32_t) const { return false; }

    virtual bool isTransparentForJam() const { return !isBadGuy(); }
    virtual bool doesHoldSubchip() const { return isSolidifier(); }
    virtual bool isReadyToFall() const { return !isFalling(); }
    // The chip's colour, none for the kinds without one. Kept here and read without a virtual
    // call: the match scans ask it of every neighbour. The coloured kinds set it.
    const EngineColor* getColor() const { return color_; }
    virtual bool canMatch() const;
    virtual bool canLeaveActiveFrame() const;
    virtual void addCapture(IChipCapture* capture);
    virtual void setProtection(Field& field, int32_t timestamp);
    virtual void protect(Field& field, int32_t time);
    virtual void protectSpawn(Field& field, int32_t time);
    virtual void removeCapture(IChipCapture* capture);
    virtual void onTurnBegins(Field& field);
    virtual void onSyncToField(Field& field);
    virtual void onPreMove(Field& field);
    virtual bool willDisarmArrow(Field& field) const;
    virtual bool willAcceptHit(Field& field, const HitSource& hitSource) const;
    virtual bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource);
    // Runs a chip timer; the base handles its four ids and raises "Unhandled chip event '...'"
    // for any other. Kinds handle their own ids first and pass the rest on.
    virtual void processTick(int32_t timestamp, Field& field, const ChipEventID& id);
    virtual void supercharge(Field& field, int32_t delay, const ActivationEvent* reason,
                             int32_t tag, int32_t flags);
    virtual void onDestroy(Field& field, int32_t decayTime);
    // Starts the decay: the chip leaves the field at now + decayTime. Nothing when already
    // decaying.
    virtual void destroy(Field& field, int32_t decayTime, const ChipDestroyReason* reason);
    virtual void postTurn(Field& field, PostTurnQueue& queue);
    virtual void fallFinish(Field& field);
    virtual void onLandsOnFallAwayCell(Field& field);
    virtual void moveFrameFinish(Field& field, EngineCell* cell);
    virtual void startFall(Field& field, EngineCell& target);
    virtual void onPostFullscan(Field& field);
    // A walking character chooses where it walks next; asked of the current chip of every
    // active cell with every full scan. Other chips do nothing.
    virtual void decideDirection(Field&) {}
    // A walking character tries a step now; asked by the flow pass of the current chip of
    // each active cell next to a cell it touched. Other chips do nothing.
    virtual void tap(Field&) {}
    virtual void startMoveFrameInplace(Field& field, int32_t time);
    virtual void fallChangeCell(Field& field);
    virtual void extractFromCell(Field& field);
    virtual void dropCoversTo(Field& field, EngineCell& cell);
    virtual bool isReactive() const;
    virtual bool willBeCapturedByColorExplosion(const EngineColor* color) const;
    virtual bool willAcceptColor(const EngineColor* color) const;
    virtual const ChipKind* getKind() const { return nullptr; }
    // An alternate bonus chip answers true, also one without a kind of its own.
    virtual bool isAlternateBonus() const { return false; }
    virtual bool isFalling() const { return static_cast<bool>(fallingEnd); }
    virtual bool isCaptured() const { return captureNode != nullptr; }
    virtual bool willDecayBefore(int32_t timestamp) const {
        return isDecaying() && decayTimestamp < timestamp;
    }
    virtual int32_t getDecayTimestamp() const { return decayTimestamp; }
    virtual bool activate(Field& field, int32_t delay, int32_t sourceId, int32_t tag);
    virtual bool isMorphedWithBonus() const { return false; }
    virtual bool canReshuffle(bool weak) const;
    // The snapshot id; raises "chip doesn't have designated id" for a kind without one.
    virtual std::string getID() const;
    virtual void save(kestrel::IStore& store) const;
    virtual void read(Match3Engine& engine, kestrel::IRead& read);
    virtual int32_t countForGenerator(const SpecialGeneratorType& type) const;
    virtual bool isSolidifier() const { return false; }
    virtual bool isBadGuy() const { return false; }
    virtual bool isConsideredBlockerForNeighbour() const { return isBadGuy(); }
    virtual bool willRespondToNearMatch(const EngineColor* color) const;
    virtual bool canSwap() const { return !isBadGuy(); }
    virtual int32_t willAcceptChocolate() const { return 0; }
    virtual bool willRespondToSuperchargeSplash(int32_t colorMask) const;
    virtual void onConverted(Field& field, Chip* target);
    virtual void onLeaveActiveFrame() {}
    virtual int32_t getSpecialGenPriority(const SpecialGeneratorType& type) const;
    virtual bool isCoveringFossil(Field& field) const;
    virtual void valeSplash(Field& field, PostTurnQueue& queue);
    virtual bool needValeSplash(Field& field) const;
    virtual bool canBeReplacedByWave() const { return true; }
    virtual void onStartSwap(Field& field, EngineCell* fromCell, EngineCell* toCell,
                             Chip* otherChip, bool activate, int32_t delay);
    virtual int32_t getLevels() const { return 1; }
    // The word for views and goals; raises "no description for chip " and the kind's name
    // for a kind without one.
    virtual std::string getDescription() const;
    virtual void finalizeTurn(Field& field);
    virtual int32_t makeTag(Field& field, bool reset = true);
    virtual void swapCovers(Chip& other);
    virtual bool doesBlockGrass(Field& field) const;
    virtual int32_t getColorMask() const;
    virtual void colorize(const EngineColor* color);
    virtual bool needsColor() const { return false; }
    virtual void add_cover(Cover* cover);
    virtual bool doesBlockGum(Field& field) const;
    virtual void preHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource);
    virtual bool isAllowedToGenerateOnValeSplash() const { return true; }
    virtual int32_t getFallPriority() const { return 0; }
    virtual void onTargetedByMissile(Field& field, int32_t hitTimestamp);
    virtual bool willActivateFromSwap(Field& field) const;
    // Match lock until now + time; an end not later than the pending one changes nothing.
    virtual void lockMatching(Field& field, int32_t time);
    virtual void unlockMatching(Field& field);

    // One of the chip's events was dropped unprocessed (the turn ended with it queued): the
    // chip lets go of what the event would have ended. The match lock, the protection and
    // the supercharge end at once, a pending decay completes, an in-place move ends.
    virtual void onEventDropped(EventChip* event);
    // The fall's events were dropped unprocessed: the chip changes cell (after the chips still
    // leaving the cells ahead of it, whose earlier events would have run first) and ends its
    // fall at once, so it rests in its target cell and no slot keeps it half-way.
    void completeFall(Field& field);

    // Whether the chip is a mundane chip that carries a fish.
    static bool IsFishy(const Chip* chip);

    bool isFallingOutOfField() const;
    bool isDecaying() const { return static_cast<bool>(decaying); }
    // Binds an unbound chip to the cell; the cell's putChip completes the binding.
    void putInto(Field& field, EngineCell& cell);
    // Whether the chip lies in more than the incoming and current slots of one cell: it falls
    // between two cells, or into a cell it is not shown in yet.
    bool isBetweenCells() const { return sourceCell || fallingChange || currentCell != targetCell; }
    // The chip hands its place to an unbound chip: the slots it holds in its cells, its cells
    // and its fall with the fall events, still queued in their places so that the fall keeps
    // its order among the falls of its ticks. This chip is left unbound.
    void passPlaceTo(Chip& next);
    // A chip that has been resting starts its next fall from velocity 0.
    void resetVelocity(Field& field);
    // resetVelocity at the field's current tick: a fall that ended before it leaves the chip at
    // rest. Inline: the flow solver's key reads make it for every edge they weigh.
    void resetVelocityAt(int32_t now) {
        if (fallEndTimestamp != 0 && fallEndTimestamp < now)
            velocityBegin = velocityEnd = 0;
    }

    int32_t velocityBegin = 0;
    int32_t velocityEnd = 0;
    EngineCell* sourceCell = nullptr;
    EngineCell* targetCell = nullptr;
    EngineCell* currentCell = nullptr;
    int32_t changeCellTimestamp = 0;
    // Generation-checked: the queue may release a fall event (an engine reset) before the
    // chip is released.
    PoolRef<EventChipFall> fallingChange;
    PoolRef<EventChipFall> fallingEnd;
    int32_t fallBeginTimestamp = 0;
    int32_t fallEndTimestamp = 0;
    bool supercharged = false;
    int32_t superchargeType = 0;
    bool superchargeCarrier = false;
    int32_t superchargeFlags = 0;
    int32_t protectionEndTimestamp = 0;
    bool protectionSpawn = false;
    int32_t matchLockEndTimestamp = 0;
    PoolRef<EventChipTick> matchLockEndEvent;
    ChipCaptureNode* captureNode = nullptr;
    Tagged* tagged = nullptr;
    int32_t decayTimestamp = 0;
    PoolRef<EventChipTick> decaying;
    int32_t ownTag = 0;
    bool swapped = false;
    Cover* own_covers = nullptr;
    EventChip* firstEvent = nullptr;
    bool active = true;

protected:
    virtual void onSuperchargeBegin(Field& field);
    virtual void onSuperchargeEnds(Field& field);
    // The once-only proc: the chip counts as destroyed for goals.
    virtual void onProc(Field& field);
    // Fresh state for a chip handed out by its kind's Make.
    virtual void initialize(Field& field);
    virtual void onEnterCell(EngineCell& cell);
    virtual void onLeaveCell(EngineCell& cell);

    // The field-free part of initialize: a fresh, unbound chip.
    void initializeChip();
    // The base release of dispose: captures told, events cancelled, covers released, cells
    // cleared.
    void releaseChip();
    // Tells the chip's cell too: the match scans around it read the colour.
    void setColor(const EngineColor* color);

private:
    // The decay is over: the chip leaves its cells and is disposed.
    void decay(Field& field);
    // Removes both fall events from the queue and forgets them.
    void cancelFallEvents();
    // The pending change of cell runs now and its event leaves the queue.
    void completeChangeCell(Field& field);
    // Moves the attachable covers of the current cell onto the chip.
    void takeCoversFrom(Field& field, EngineCell& cell);
    void superchargeHit(Field& field);
    void notifyCellChange(EngineCell* oldCell, EngineCell* newCell);

    Field* decayField_ = nullptr;
    const EngineColor* color_ = nullptr;
};

// Here rather than with the event: both read the chip's list head, and every event a chip
// takes or runs goes through them.
inline void EventChip::initialize(Chip* c) {
    chip = c;
    prevChipEvent = nullptr;
    nextChipEvent = c->firstEvent;
    if (c->firstEvent)
        c->firstEvent->prevChipEvent = this;
    c->firstEvent = this;
}

// Here as well, so that a fall's two events are made inline with it.
inline EventChipFall* EventChipFall::Make(int32_t type, EngineCell* cell, Chip* chip,
                                          EngineCell* source) {
    EventChipFall* event = kestrel::FreeList<EventChipFall>::Immortal().Take();
    event->initialize(chip);
    event->type = type;
    event->cell_ = cell;
    event->source_ = source;
    return event;
}

inline void EventChip::extract() {
    if (!chip)
        return;
    if (prevChipEvent)
        prevChipEvent->nextChipEvent = nextChipEvent;
    else
        chip->firstEvent = nextChipEvent;
    if (nextChipEvent)
        nextChipEvent->prevChipEvent = prevChipEvent;
    nextChipEvent = nullptr;
    prevChipEvent = nullptr;
    chip = nullptr;
}

// The base's dispose is inline too, and a processed or dropped event, which has left its node,
// leaves it nothing to do.
inline void EventChip::dispose() {
    extract();
    Event::dispose();
}

}  // namespace match3
