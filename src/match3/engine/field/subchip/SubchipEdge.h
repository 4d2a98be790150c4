#pragma once
// A plain gravity edge between two subchip nodes of the active frame, with the per-turn keys
// the subchip solver orders its candidates by. Pooled.

#include <cstdint>

namespace match3 {

class CellEdge;
class CellEdgeType;
class Field;
class Side;
class SubchipCell;

class SubchipEdge {
public:
    static constexpr int32_t FLAG_USED = 1;

    // An edge at the head of the source's outgoing list and of the target's incoming list,
    // with the type, portal flag and sides of the gravity edge.
    static SubchipEdge* Make(SubchipCell* source, SubchipCell* target, const CellEdge& cellEdge);

    void initializeTurn();
    // The end velocity of the source's incoming subchip (after its reset), 0 without one.
    int32_t getOutgoingVelocity(Field& field) const;
    void dispose();

    SubchipCell* source = nullptr;
    SubchipCell* target = nullptr;
    SubchipEdge* nextOutgoing = nullptr;
    SubchipEdge* prevOutgoing = nullptr;
    SubchipEdge* nextIncoming = nullptr;
    SubchipEdge* prevIncoming = nullptr;
    const CellEdgeType* type = nullptr;
    bool portal = false;
    int32_t blockTime = 0;
    int32_t priority = 0;
    int32_t flags = 0;
    const Side* outSide = nullptr;
    const Side* inSide = nullptr;
    int32_t targetReachTimestamp = 0;
    int32_t targetReachTimestampToken = -1;
};

}  // namespace match3
