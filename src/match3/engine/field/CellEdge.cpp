#include "match3/engine/field/CellEdge.h"

#include "match3/engine/field/EngineCell.h"
#include "utils/FreeList.h"

namespace match3 {

CellEdge* CellEdge::Make(EngineCell* source, EngineCell* target, int32_t type) {
    CellEdge* edge = kestrel::FreeList<CellEdge>::Immortal().Take();
    edge->source = source;
    edge->target = target;
    edge->type = type;
    edge->nextOut = edge->prevOut = edge->nextIn = edge->prevIn = nullptr;
    if (source) {
        edge->prevOut = source->outgoingLast;
        if (source->outgoingLast)
            source->outgoingLast->nextOut = edge;
        else
            source->outgoingFirst = edge;
        source->outgoingLast = edge;
    }
    if (target) {
        edge->prevIn = target->ingoingLast;
        if (target->ingoingLast)
            target->ingoingLast->nextIn = edge;
        else
            target->ingoingFirst = edge;
        target->ingoingLast = edge;
    }
    return edge;
}

void CellEdge::extract() {
    if (source) {
        (prevOut ? prevOut->nextOut : source->outgoingFirst) = nextOut;
        (nextOut ? nextOut->prevOut : source->outgoingLast) = prevOut;
    }
    if (target) {
        (prevIn ? prevIn->nextIn : target->ingoingFirst) = nextIn;
        (nextIn ? nextIn->prevIn : target->ingoingLast) = prevIn;
    }
    source = target = nullptr;
    nextOut = prevOut = nextIn = prevIn = nullptr;
    kestrel::FreeList<CellEdge>::Immortal().Give(this);
}

}  // namespace match3
