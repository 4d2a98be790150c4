#include "match3/engine/field/CellEdge.h"

#include "match3/engine/field/EngineCell.h"
#include "utils/FreeList.h"

namespace match3 {

CellEdge* CellEdge::Make(EngineCell* source, EngineCell* target, const CellEdgeType& type,
                         const Side* outSide, const Side* inSide) {
    CellEdge* edge = kestrel::FreeList<CellEdge>::Immortal().Take();
    edge->type = &type;
    edge->portal = PORTAL_NONE;
    edge->source = source;
    edge->target = target;
    edge->outSide = outSide;
    edge->inSide = inSide;
    edge->nextOutgoing = edge->prevOutgoing = edge->nextIngoing = edge->prevIngoing = nullptr;
    edge->waterdisabled = edge->waterlogged = edge->derived = false;
    edge->flags = 0;
    edge->priority = 0;
    edge->targetReachTimestamp = -1;
    edge->targetReachTimestampToken = -1;
    edge->blockTime = 0;
    edge->order = type.order * 10;
    if (source) {
        edge->prevOutgoing = source->outgoingLast;
        (source->outgoingLast ? source->outgoingLast->nextOutgoing : source->outgoingFirst) = edge;
        source->outgoingLast = edge;
    }
    if (target) {
        edge->prevIngoing = target->ingoingLast;
        (target->ingoingLast ? target->ingoingLast->nextIngoing : target->ingoingFirst) = edge;
        target->ingoingLast = edge;
    }
    edge->addRef();
    return edge;
}

void CellEdge::extract() {
    if (source) {
        (prevOutgoing ? prevOutgoing->nextOutgoing : source->outgoingFirst) = nextOutgoing;
        (nextOutgoing ? nextOutgoing->prevOutgoing : source->outgoingLast) = prevOutgoing;
    }
    if (target) {
        (prevIngoing ? prevIngoing->nextIngoing : target->ingoingFirst) = nextIngoing;
        (nextIngoing ? nextIngoing->prevIngoing : target->ingoingLast) = prevIngoing;
    }
    source = target = nullptr;
    nextOutgoing = prevOutgoing = nextIngoing = prevIngoing = nullptr;
    removeRef();
}

void CellEdge::intiailizeTurn() {
    priority = 0;
    flags = 0;
    targetReachTimestamp = -1;
    targetReachTimestampToken = -1;
    blockTime = 0;
}

void CellEdge::dispose() {
    kestrel::FreeList<CellEdge>::Immortal().Give(this);
}

}  // namespace match3
