/*
 * Maintains one node of the subchip flow and answers whether it can send or accept a piece. bind
 * takes over the field cell's subchip, incomingChipBeginFall shifts it to outgoing when it leaves,
 * and unbinding cuts the ties between node, cell and subchip.
 */
#include "match3/engine/field/subchip/SubchipCell.h"

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/subchip/SubchipEdge.h"
#include "match3/engine/field/subchip/SubchipFlowController.h"
#include "utils/FreeList.h"

namespace match3 {

SubchipCell* SubchipCell::Make(SubchipFlowController* owner, int32_t row, int32_t column) {
    SubchipCell* node = kestrel::FreeList<SubchipCell>::Immortal().Take();
    node->owner = owner;
    node->row_ = row;
    node->column_ = column;
    // In a frame with base row 2, base column 3 and 5 columns, row 4 and column 6 give 2 * 5 + 3 =
    // 13.
    node->slot_ =
        owner ? (row - owner->baseRow()) * owner->columns() + (column - owner->baseColumn()) : -1;
    node->fieldCell = nullptr;
    node->incoming = node->outgoing = nullptr;
    node->incomingEdge = node->outgoingEdge = nullptr;
    node->reachType = -1;
    node->queueIndex = -1;
    node->touched = false;
    node->releaseTimestamp = 0;
    node->unlockEvent.reset();
    return node;
}

void SubchipCell::bind(EngineCell* cell) {
    fieldCell = cell;
    if (cell) {
        cell->subchipCell = this;
        // A cell that holds a subchip needs the owner set, since setIncoming calls it.
        setIncoming(cell->subchip);
        if (incoming)
            incoming->bind(this);
    }
    outgoing = nullptr;
}

void SubchipCell::unbind() {
    unbindKeepingEdges();
    // Each dispose moves the list head on and also takes the edge out of the neighbour's list.
    while (outgoingEdge)
        outgoingEdge->dispose();
    while (incomingEdge)
        incomingEdge->dispose();
}

void SubchipCell::unbindKeepingEdges() {
    incoming = nullptr;
    outgoing = nullptr;
    if (fieldCell) {
        fieldCell->subchipCell = nullptr;
        // The subchip stays in the field cell's slot and loses only its node pointers, so a later
        // bind can pick it up again.
        if (Subchip* s = fieldCell->subchip)
            s->unbind();
    }
    fieldCell = nullptr;
    reachType = REACH_TYPE_NONE;
    queueIndex = -1;
    releaseTimestamp = 0;
    touched = false;
    // Taken out of the queue before the hold is dropped, while the node can still reach the event.
    if (EventSubcellUnlock* event = unlockEvent.get())
        event->removeFromQueue();
    unlockEvent.reset();
}

void SubchipCell::dispose() {
    unbind();
    owner = nullptr;
    kestrel::FreeList<SubchipCell>::Immortal().Give(this);
}

void SubchipCell::initializeTurn(Field&) {
    queueIndex = -1;
    touched = false;
    releaseTimestamp = 0;
    reachType = REACH_TYPE_NONE;
    // Walking outgoing edges alone is enough, as an edge is in the outgoing list of one node only.
    for (SubchipEdge* e = outgoingEdge; e; e = e->nextOutgoing)
        e->initializeTurn();
}

bool SubchipCell::isBlocked(Field& field) const {
    return !fieldCell || fieldCell->isSubchipBlocked(field);
}

bool SubchipCell::isLocked() const {
    return releaseTimestamp > 0 || (fieldCell && fieldCell->isLocked());
}

bool SubchipCell::isReadyToSendChip(Field& field) const {
    // By default a subchip is not ready while falling, so one still on its way in cannot be sent
    // on.
    return incoming && incoming->isReadyToFall() && !isBlocked(field) && !isLocked();
}

bool SubchipCell::isReadyToAcceptChip(Field& field) const {
    // The outgoing subchip is not tested: a node accepts a follower while the last one is still
    // leaving, and startFall keeps the two in order.
    return !incoming && !isBlocked(field) && !isLocked();
}

void SubchipCell::setIncoming(Subchip* subchip) {
    incoming = subchip;
    if (subchip)
        owner->noteSubchip();
}

void SubchipCell::incomingChipBeginFall() {
    outgoing = incoming;
    incoming = nullptr;
}

}  // namespace match3
