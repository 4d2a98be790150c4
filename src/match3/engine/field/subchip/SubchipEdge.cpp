/*
 * Joins two subchip nodes along a gravity edge. An edge sits in two lists at once, the source's
 * outgoing and the target's incoming, and its per-turn values can be reset without relinking it.
 */
#include "match3/engine/field/subchip/SubchipEdge.h"

#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "utils/FreeList.h"

namespace match3 {

SubchipEdge* SubchipEdge::Make(SubchipCell* source, SubchipCell* target, const CellEdge& cellEdge) {
    SubchipEdge* edge = kestrel::FreeList<SubchipEdge>::Immortal().Take();
    edge->source = source;
    edge->target = target;
    // The fields are taken over one by one and no pointer to the CellEdge itself is kept. Any
    // portal kind other than PORTAL_NONE becomes true.
    edge->type = cellEdge.type;
    edge->portal = cellEdge.portal != CellEdge::PORTAL_NONE;
    edge->outSide = cellEdge.outSide;
    edge->inSide = cellEdge.inSide;
    edge->prevOutgoing = nullptr;
    // New edges go to the head of both lists, so a walk meets the newest first.
    edge->nextOutgoing = source->outgoingEdge;
    if (source->outgoingEdge)
        source->outgoingEdge->prevOutgoing = edge;
    source->outgoingEdge = edge;
    edge->prevIncoming = nullptr;
    edge->nextIncoming = target->incomingEdge;
    if (target->incomingEdge)
        target->incomingEdge->prevIncoming = edge;
    target->incomingEdge = edge;
    edge->initializeTurn();
    return edge;
}

void SubchipEdge::initializeTurn() {
    blockTime = 0;
    priority = 0;
    targetReachTimestampToken = -1;
    targetReachTimestamp = 0;
    flags = 0;
}

int32_t SubchipEdge::getOutgoingVelocity(Field& field) const {
    Subchip* subchip = source->incoming;
    if (!subchip)
        return 0;
    // Must come before the read: it zeroes the speed of a subchip that landed earlier than now.
    // Asking for the velocity can therefore change the subchip.
    subchip->resetVelocity(field);
    return subchip->velocityEnd;
}

void SubchipEdge::dispose() {
    // Without a previous edge this one is the head, so the node's own pointer moves on. The
    // neighbours are mended before the pointers are cleared below.
    if (prevOutgoing)
        prevOutgoing->nextOutgoing = nextOutgoing;
    else if (source)
        source->outgoingEdge = nextOutgoing;
    if (nextOutgoing)
        nextOutgoing->prevOutgoing = prevOutgoing;
    if (prevIncoming)
        prevIncoming->nextIncoming = nextIncoming;
    else if (target)
        target->incomingEdge = nextIncoming;
    if (nextIncoming)
        nextIncoming->prevIncoming = prevIncoming;
    source = target = nullptr;
    nextOutgoing = prevOutgoing = nextIncoming = prevIncoming = nullptr;
    kestrel::FreeList<SubchipEdge>::Immortal().Give(this);
}

}  // namespace match3
