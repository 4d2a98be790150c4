#pragma once
// The subchip flow's node at one position of the active frame: the subchip resting in or
// falling into it (incoming), the one falling out of it (outgoing), its plain gravity edges,
// its reach and its own lock. Pooled; made and dropped by the flow controller.

#include <cstdint>

#include "match3/engine/event/PoolRef.h"
#include "match3/engine/field/subchip/EventSubcellUnlock.h"

namespace match3 {

class EngineCell;
class Field;
class Subchip;
class SubchipEdge;
class SubchipFlowController;

class SubchipCell {
public:
    static constexpr int32_t REACH_TYPE_NONE = 0;
    static constexpr int32_t REACH_TYPE_WEAK = 1;
    static constexpr int32_t REACH_TYPE_STRONG = 2;
    static constexpr int32_t REACH_TYPE_SELF = 2000;

    // The owner's frame is the one the node is made for.
    static SubchipCell* Make(SubchipFlowController* owner, int32_t row, int32_t column);

    // Binds the node to the field cell (none for a hole); the cell's subchip becomes the
    // node's incoming one.
    void bind(EngineCell* cell);
    // Forgets the field cell and both subchips, disposes every edge and ends its lock.
    void unbind();
    // The same with the edges kept, for a node bound again to the same cell and neighbours.
    void unbindKeepingEdges();
    void dispose();
    void initializeTurn(Field& field);
    // No field cell, or a field cell that subchips cannot pass.
    bool isBlocked(Field& field) const;
    // Its own lock or the field cell's.
    bool isLocked() const;
    bool isReadyToSendChip(Field& field) const;
    bool isReadyToAcceptChip(Field& field) const;
    // The subchip resting in or falling into the node from now (none empties the slot); a
    // subchip lets the owner's pass validate again.
    void setIncoming(Subchip* subchip);
    // The incoming subchip starts to leave: it becomes the outgoing one.
    void incomingChipBeginFall();
    int32_t row() const { return row_; }
    int32_t column() const { return column_; }
    // The node's place in its owner's cells(), row by row over the owner's frame (-1 without
    // an owner).
    int32_t slot() const { return slot_; }

    SubchipFlowController* owner = nullptr;
    EngineCell* fieldCell = nullptr;
    Subchip* incoming = nullptr;
    Subchip* outgoing = nullptr;
    SubchipEdge* incomingEdge = nullptr;
    SubchipEdge* outgoingEdge = nullptr;
    int32_t reachType = -1;
    int32_t queueIndex = -1;
    bool touched = false;
    int32_t releaseTimestamp = 0;
    PoolRef<EventSubcellUnlock> unlockEvent;

private:
    int32_t row_ = 0;
    int32_t column_ = 0;
    int32_t slot_ = -1;
};

}  // namespace match3
