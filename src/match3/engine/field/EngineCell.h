#pragma once
// One position of the live board. Three chip slots describe a chip resting in, arriving at or
// leaving the cell: `incomingChip` is the chip the cell owns (resting or arriving),
// `currentChip` the one physically there, `outgoingChip` one falling out. The cell also owns
// its cover and tile stacks and subchip, heads its gravity edge lists and trigger list, and
// holds its lock, tags, colour weights and the per-turn random order of every tie-break.
//
// The predicates combine the answers of the cover stack, the chip and the tile stack in a
// fixed order; that order is part of the game's rules.

#include <cstdint>
#include <vector>

#include "match3/engine/event/PoolRef.h"
#include "match3/engine/field/EventCellUnlock.h"
#include "match3/engine/field/cover/CoverSet.h"
#include "match3/engine/field/tile/TileSet.h"

namespace match3 {

class CellColorWeight;
class CellEdge;
class CellTag;
class CellTriggerNode;
class CellType;
class Chip;
class Cover;
class EngineColor;
class FieldFrame;
class Fossil;
class HitSource;
class ICellTrigger;
class IGoalCounter;
class MatchCell;
class MatchGroup;
class MatchScanner;
class PostTurnQueue;
class Side;
class SpecialGeneratorType;
class Subchip;
class SubchipCell;
class Tile;

class EngineCell {
public:
    static constexpr int32_t LAST_MOVED_NONE = 0;
    static constexpr int32_t LAST_MOVED_FALL = 1;
    static constexpr int32_t LAST_MOVED_SWAP = 2;
    static constexpr int32_t LAST_MOVED_PRIORITY = 100;
    static constexpr int32_t REACH_UNDEFINED = -1;
    static constexpr int32_t REACH_NONE = 0;
    static constexpr int32_t REACH_SELF = 10000;
    static constexpr int32_t CHOCOLATE_REJECT = 0;
    static constexpr int32_t CHOCOLATE_ACCEPT_LOW_PRIORITY = 1;
    static constexpr int32_t CHOCOLATE_ACCEPT = 2;
    static constexpr int32_t GRASS_REJECT = 0;
    static constexpr int32_t GRASS_ACCEPT = 1;
    static constexpr int32_t GUM_REJECT = 0;
    static constexpr int32_t GUM_ACCEPT = 1;

    // A cell from the free list with the position set and everything else fresh.
    static EngineCell* Make(int32_t row, int32_t column);
    // Releases edges, unlock events, stacks, weights, tags, subchip and the incoming chip, and
    // returns the cell to the free list.
    void dispose();

    EngineCell();
    EngineCell(const EngineCell&) = delete;
    EngineCell& operator=(const EngineCell&) = delete;

    // Turn hooks. The turn reset leaves the cell's subchip node to the subchip layer's rebind.
    void initializeTurn(Field& field);
    void finalizeTurn(Field& field);
    void becomesActive(Field& field);
    void becomesInactive(Field& field);
    void onLeaveActiveFrame();
    void valeSplash(Field& field, PostTurnQueue& queue);
    bool needValeSplash(Field& field) const;
    void updateChipState(Field& field);
    void validate(Field& field);
    // Inline for a cell without covers, the usual neighbour the flow solver touches.
    void validateNeighbours(Field& field) {
        if (covers.hasAny())
            validateCoverNeighbours(field);
    }

    // Every change of currentChip of a cell in the active grid, and of the colour of the chip
    // there (its currentCell), comes here but for a temporary exchange: the match scans around
    // the cell read them.
    void currentChipChanged();

    // Chip slots; broken preconditions raise "assertion_failed" and change nothing.
    void putChip(Field& field, Chip* chip);
    Chip* extractChip(Field& field);
    void swapChipWith(Field& field, EngineCell& other);
    void swapTemporary(EngineCell& other);
    // The four steps of a fall through the cell's slots, inline: every fall takes them.
    void setIncomingChip(Chip* chip) {
        if (incomingChip) [[unlikely]]
            return refuseSlotChange("incoming chip must not be set");
        incomingChip = chip;
    }
    void incomingChipBeginFall() {
        if (!incomingChip) [[unlikely]]
            return refuseSlotChange("incoming chip must be set");
        if (outgoingChip_) [[unlikely]]
            return refuseSlotChange("outgoing chip must not be set");
        outgoingChip_ = incomingChip;
        incomingChip = nullptr;
    }
    void departOutgoingChip() {
        if (!outgoingChip_ || outgoingChip_ != currentChip) [[unlikely]]
            return refuseSlotChange("outgoing chip must be current");
        currentChip = nullptr;
        currentChipChanged();
    }
    void arriveIncomingChip() {
        if (currentChip) [[unlikely]]
            return refuseSlotChange("current chip must not be set");
        if (!incomingChip) [[unlikely]]
            return refuseSlotChange("incoming chip must be set");
        currentChip = incomingChip;
        currentChipChanged();
    }
    void removeIncomingChip() { incomingChip = nullptr; }
    void removeOutgoingChip() { outgoingChip_ = nullptr; }
    void removeCurrentChip();
    // Every slot that holds the chip holds the other chip instead (a replacement of a chip in
    // the middle of a fall); the other slots keep theirs.
    void replaceInSlots(Chip* chip, Chip* other);
    Chip* outgoingChip() const { return outgoingChip_; }

    void putCover(Field& field, Cover* cover);
    void putTile(Tile* tile);
    void putSubchip(Subchip* subchip);
    Subchip* getIncomingSubchip() const;

    // Locks the cell until now + time; never shortens a pending longer lock.
    void lock(Field& field, int32_t time);
    void onUnlocked(Field& field);
    bool isLocked() const { return releaseTimestamp > 0; }

    // Triggers: newest registration first.
    void addTrigger(ICellTrigger* trigger);
    void removeTrigger(ICellTrigger* trigger);
    void notifyCellTriggers(Field& field);
    void notifyCellCoverTriggers(Field& field, Cover* cover);

    // Counting.
    int32_t countGoals(Field& field, IGoalCounter& counter, const FieldFrame& frame);
    int32_t countForGenerator(const SpecialGeneratorType& type) const;

    // -1 when this cell sorts first, else 1; never 0.
    int32_t compareSemirandom(const EngineCell& other) const;
    bool hasTag(const CellTag* tag) const;
    bool isMaterial() const;
    bool isWaterlogged() const { return waterlogged; }
    CellColorWeight* colorWeight() const { return colorWeight_; }
    // Takes a reference of the new weights and gives back the old ones; the same value does
    // nothing.
    void setColorWeight(CellColorWeight* weight);

    // Predicates.
    bool isBlocked(Field& field) const;
    bool isSubchipBlocked(Field& field) const;
    bool isReadyToAcceptChip(Field& field) const;
    bool isReadyToSendChip(Field& field) const;
    bool isChipFallingInto() const;
    bool canMatch(Field& field) const;
    bool canSwap(Field& field) const;
    bool canReshuffle(Field& field, bool weak = false) const;
    bool willBeReadyToSpawnBonus(Field& field, int32_t timeFromNow) const;
    bool willRespondToNearMatch(Field& field, const EngineColor* color) const;
    bool willRespondToSuperchargeSplash(Field& field, int32_t colorMask) const;
    bool willAcceptHit(Field& field, const HitSource& hitSource) const;
    bool willAcceptJam(Field& field) const;
    bool isJamSource(Field& field) const;
    bool isEnergycubeSource(Field& field) const;
    bool isCoveringFossil(Field& field) const;
    bool hasIndestructibleCoverOnTop(const Cover* targetCover) const;
    int32_t willAcceptChocolate(Field& field) const;
    int32_t willAcceptGumTile(Field& field) const;
    int32_t willAcceptGrass(Field& field) const;

    // The shared neutral match hit of canMatch (source 0, no colours, no tag, no flags).
    static const HitSource& NeutralMatchHit();

    const CellType* type = nullptr;
    bool disabled = false;
    const Side* direction = nullptr;
    Chip* currentChip = nullptr;
    bool waterlogged = false;
    CellEdge* outgoingFirst = nullptr;
    CellEdge* outgoingLast = nullptr;
    CellEdge* ingoingFirst = nullptr;
    CellEdge* ingoingLast = nullptr;
    int32_t randomOrder = 0;
    Chip* incomingChip = nullptr;
    int32_t lastMovedType = LAST_MOVED_NONE;
    int32_t lastMovedTimestamp = 0;
    int32_t releaseTimestamp = 0;
    int32_t throughReleaseTimestamp = 0;
    PoolRef<EventCellUnlock> unlockEvent;
    PoolRef<EventCellUnlock> unlockThroughEvent;
    CellTriggerNode* triggerNode = nullptr;
    MatchGroup* match = nullptr;
    MatchCell* matchCell = nullptr;
    bool matched = false;
    bool swapLocked = false;
    bool touched = false;
    // The field's neighbour mark when the cell was last touched as a neighbour (touchAround).
    uint64_t neighbourMark = 0;
    int32_t row = 0;
    int32_t column = 0;
    int32_t reachType = REACH_UNDEFINED;
    int32_t topoOrder = 0;
    bool topoVisiting = false;
    int32_t queueIndex = -1;
    // The next cell queued for flow validation with the same number (CellFlowQueue).
    EngineCell* queueNext = nullptr;
    // Nodes of the field's ready-edge tree keyed by the cell's outgoing edges (the sum of their
    // readyNodes), so that invalidating a cell none of whose edges is a candidate skips them.
    int32_t readyOutgoingNodes = 0;
    bool active = false;
    int32_t activeIndex = -1;
    bool strongEdge = false;
    Fossil* fossilLink = nullptr;
    Subchip* subchip = nullptr;
    SubchipCell* subchipCell = nullptr;
    int32_t diamondReachType = 0;
    CoverSet covers;
    TileSet tiles;
    std::vector<const CellTag*> tags;

private:
    void validateCoverNeighbours(Field& field);
    // Raises "assertion_failed" with the message of a broken slot precondition.
    [[gnu::cold]] static void refuseSlotChange(const char* message);

    Chip* outgoingChip_ = nullptr;
    // The match scanner of the field whose active grid holds the cell, which keeps a memo of
    // the scans around it.
    MatchScanner* shapeMemo_ = nullptr;
    CellColorWeight* colorWeight_ = nullptr;
};

}  // namespace match3
