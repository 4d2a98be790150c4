#include "match3/engine/field/subchip/SubchipFlowController.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/CellEdgeType.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/subchip/EventSubcellUnlock.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/subchip/SubchipEdge.h"
#include "match3/engine/observer/IMatch3EngineListener.h"

namespace match3 {

namespace {

// The node of an end of a gravity edge when that end is a cell this controller binds.
const SubchipCell* OwnNode(const SubchipFlowController& flow, const EngineCell* cell) {
    const SubchipCell* node = cell ? cell->subchipCell : nullptr;
    return node && node->owner == &flow && node->fieldCell == cell ? node : nullptr;
}

// Whether the subchip edge is the one a rebuild makes for the gravity edge.
bool IsMadeFrom(const SubchipEdge& edge, const SubchipCell& to, const CellEdge& e) {
    return edge.target == &to && edge.type == e.type &&
           edge.portal == (e.portal != CellEdge::PORTAL_NONE) && edge.outSide == e.outSide &&
           edge.inSide == e.inSide;
}

// Whether a rebuild would make the nodes and edges the controller holds: the same frame, the
// same cell at every position, and for every node the same edges in the same order (a node's
// list holds them last made first). The incoming lists then follow, being made in that order.
// With sameEdges (no gravity edge made or extracted since a walk found them matching) the same
// cells have the same edges, so they match again without a walk.
bool IsBuiltFor(const SubchipFlowController& flow, Field& field, bool sameEdges) {
    const FieldFrame& frame = field.activeFrame;
    if (frame.isEmpty() || flow.baseRow() != frame.minRow || flow.baseColumn() != frame.minColumn ||
        flow.rows() != frame.rows() || flow.columns() != frame.columns() ||
        flow.cells().size() !=
            static_cast<size_t>(flow.rows()) * static_cast<size_t>(flow.columns()))
        return false;
    // The nodes lie row by row over the frame, as the active grid's slots do.
    EngineCell* const* slot = field.activeSlot(frame.minRow, frame.minColumn);
    for (const SubchipCell* node : flow.cells()) {
        if (node->fieldCell != *slot++)
            return false;
    }
    if (sameEdges)
        return true;
    for (const SubchipCell* node : flow.cells()) {
        const SubchipEdge* last = node->outgoingEdge;
        while (last && last->nextOutgoing)
            last = last->nextOutgoing;
        if (node->fieldCell) {
            for (const CellEdge* e = node->fieldCell->outgoingFirst; e; e = e->nextOutgoing) {
                if (!e->source || !e->target || e->subEdge1)
                    continue;
                const SubchipCell* to = OwnNode(flow, e->target);
                if (!OwnNode(flow, e->source) || !to)
                    continue;
                if (!last || !IsMadeFrom(*last, *to, *e))
                    return false;
                last = last->prevOutgoing;
            }
        }
        if (last)
            return false;
    }
    return true;
}

// Whether the node holds no subchip, nor does its cell, which names it, and no unlock of it is
// pending.
bool IsPlainNode(const SubchipCell& node) {
    const EngineCell* cell = node.fieldCell;
    return !node.incoming && !node.outgoing && !node.unlockEvent.get() &&
           (!cell || (!cell->subchip && cell->subchipCell == &node));
}

}  // namespace

int SubchipFlowController::EdgeOrder::operator()(SubchipEdge* const& a,
                                                 SubchipEdge* const& b) const {
    return owner->compareEdges(a, b);
}

SubchipFlowController::~SubchipFlowController() {
    activeEdges_.clear();
    clearQueue();
    for (size_t i = cells_.size(); i-- > 0;)
        cells_[i]->dispose();
}

void SubchipFlowController::reset() {
    clearQueue();
    activeEdges_.clear();
    touched_.clear();
    usedEdges_.clear();
    anySubchip_ = false;
    for (size_t i = cells_.size(); i-- > 0;)
        cells_[i]->dispose();
    cells_.clear();
    edgesMatched_ = false;
    baseRow_ = baseColumn_ = rows_ = columns_ = 0;
}

void SubchipFlowController::rebind() {
    // Most turns start on the frame and gravity of the last: the nodes and edges stay, and are
    // unbound and bound again as a rebuild would, in the same order.
    const uint64_t revision = CellEdge::Revision();
    const bool sameEdges = edgesMatched_ && revision == edgesRevision_;
    edgesRevision_ = revision;
    if (IsBuiltFor(*this, field_, sameEdges)) {
        edgesMatched_ = true;
        clearQueue();
        activeEdges_.clear();
        touched_.clear();
        usedEdges_.clear();
        // A node without a subchip, its own or its cell's, and without an unlock to cancel
        // leaves the unbind and bind as it came but for the fields its turn reset writes
        // again, so only a node with one goes through them: it is unbound (its cell then names
        // no node) and is bound again. A node of no cell binds nothing either way.
        for (size_t i = cells_.size(); i-- > 0;) {
            if (!IsPlainNode(*cells_[i]))
                cells_[i]->unbindKeepingEdges();
        }
        anySubchip_ = false;
        for (SubchipCell* node : cells_) {
            if (!node->fieldCell)
                node->bind(field_.getActiveCell(node->row(), node->column()));
        }
        for (SubchipCell* node : cells_)
            node->initializeTurn(field_);
        return;
    }
    reset();
    const FieldFrame& frame = field_.activeFrame;
    if (frame.isEmpty())
        return;
    baseRow_ = frame.minRow;
    baseColumn_ = frame.minColumn;
    rows_ = frame.rows();
    columns_ = frame.columns();
    cells_.reserve(static_cast<size_t>(rows_) * static_cast<size_t>(columns_));
    for (int32_t r = 0; r < rows_; ++r) {
        for (int32_t c = 0; c < columns_; ++c) {
            SubchipCell* node = SubchipCell::Make(this, baseRow_ + r, baseColumn_ + c);
            node->bind(field_.getActiveCell(baseRow_ + r, baseColumn_ + c));
            cells_.push_back(node);
        }
    }
    for (SubchipCell* node : cells_) {
        EngineCell* cell = node->fieldCell;
        if (!cell)
            continue;
        for (CellEdge* e = cell->outgoingFirst; e; e = e->nextOutgoing) {
            if (!e->source || !e->target || e->subEdge1)
                continue;
            SubchipCell* from = e->source->subchipCell;
            SubchipCell* to = e->target->subchipCell;
            if (from && to && from->owner == this && to->owner == this)
                SubchipEdge::Make(from, to, *e);
        }
    }
    // The nodes now hold the edges a walk of IsBuiltFor would find matching.
    edgesMatched_ = true;
    for (SubchipCell* node : cells_)
        node->initializeTurn(field_);
}

void SubchipFlowController::fullscan() {
    // A node queued or listed already (queueIndex set) is left as both the heap and the list
    // leave it; at a turn's first scan the turn start's invalidations listed every node.
    for (SubchipCell* node : cells_) {
        if (node->fieldCell && node->queueIndex < 0)
            enqueue(*node);
    }
}

void SubchipFlowController::invalidateQueued(SubchipCell& cell) {
    // The tree holds candidates only once a node took a subchip (validateCell).
    if (anySubchip_ && activeEdges_.getFirst()) {
        for (SubchipEdge* e = cell.outgoingEdge; e; e = e->nextOutgoing)
            activeEdges_.remove(e);
    }
    queue_.add(&cell);
}

// Until a node takes a subchip the pass only hands the queued nodes out (see fall): while the
// heap is empty they are listed without its work. A heap that holds nodes takes the later ones
// too, so that it hands out all of them as it would have.
void SubchipFlowController::enqueue(SubchipCell& cell) {
    if (anySubchip_ || !queue_.isEmpty()) {
        queue_.add(&cell);
        return;
    }
    list(cell);
}

void SubchipFlowController::clearQueue() {
    queue_.clear();
    clearPending();
}

void SubchipFlowController::clearPending() {
    listed_.takeDescending([](SubchipCell* node) { node->queueIndex = -1; });
    listedCount_ = 0;
}

// The listed nodes go into the heap in the order they came (their queueIndex), reading the
// topological numbers their own adds would have read: the field renumbers its cells only after
// calling beforeRenumbering, which brings them here first. The heap ends up as it would have
// been.
void SubchipFlowController::queuePending() {
    if (listedCount_ == 0)
        return;
    arrivals_.assign(static_cast<size_t>(listedCount_), nullptr);
    listed_.takeDescending([this](SubchipCell* node) {
        arrivals_[static_cast<size_t>(node->queueIndex)] = node;
        node->queueIndex = -1;
    });
    listedCount_ = 0;
    for (SubchipCell* node : arrivals_)
        queue_.add(node);
    arrivals_.clear();
}

// From here on the heap takes the nodes, the later ones too (invalidateCell, enqueue), in the
// order they come: the adds it would have had if it had taken every node.
void SubchipFlowController::queueListedWith(SubchipCell& cell) {
    queuePending();
    queue_.add(&cell);
}

void SubchipFlowController::noteSubchip() {
    if (anySubchip_)
        return;
    anySubchip_ = true;
    queuePending();
}

// Without a subchip no node reaches and no edge is a candidate: the pass hands out the queued
// nodes and touches the field cells around each, in that order, and nothing else. The list and
// the heap are emptied first, as the pass empties its heap, before a touch can queue nodes for
// the next pass.
//
// The heap gives out its highest topological number first; with no two numbers equal, and none
// changed while the nodes waited (see queuePending), that order is the descending order of the
// numbers whatever order the nodes came in, the order the list hands them out. A number held
// twice, or none (cells not numbered yet), sends the nodes to the heap in the order they came
// (see list), which orders them as their own adds would have. The pass runs with a node listed or
// queued (see fall). Each node comes out once and no node is touched in that case, so the touch
// marks are left out. Without a magnet or receiver cover a touch around a node calls nothing, so no
// node is listed while the field's touches take the list's nodes out one by one.
void SubchipFlowController::touchPendingInTopoOrder() {
    if (listedCount_ != 0 && !field_.anyNeighbourCoverMade()) {
        listedCount_ = 0;
        field_.touchAroundNodes(listed_);
        return;
    }
    touchQueuedInTopoOrder();
}

void SubchipFlowController::touchQueuedInTopoOrder() {
    if (listedCount_ != 0) {
        listedCount_ = 0;
        listed_.takeDescending([this](SubchipCell* node) {
            node->queueIndex = -1;
            touched_.push_back(node);
        });
    }
    while (SubchipCell* cell = queue_.removeMin())
        touched_.push_back(cell);
    field_.touchAroundNodes(touched_);
}

void SubchipFlowController::lockCell(SubchipCell& cell, int32_t time) {
    const int32_t release = field_.engine().timestamp() + time;
    if (release <= cell.releaseTimestamp)
        return;
    cell.releaseTimestamp = release;
    if (EventSubcellUnlock* pending = cell.unlockEvent.get())
        pending->removeFromQueue();
    EventSubcellUnlock* event = EventSubcellUnlock::Make(&cell);
    cell.unlockEvent = event;
    field_.engine().queueEvent(release, event);
}

void SubchipFlowController::unlockCell(SubchipCell& cell) {
    cell.releaseTimestamp = 0;
    cell.unlockEvent.reset();
    invalidateCell(&cell);
}

int32_t SubchipFlowController::compareEdges(SubchipEdge* a, SubchipEdge* b) {
    if (a == b)
        return 0;
    const int32_t va = a->getOutgoingVelocity(field_);
    const int32_t vb = b->getOutgoingVelocity(field_);
    if (va != vb)
        return va > vb ? -1 : 1;
    if (a->blockTime != b->blockTime)
        return a->blockTime < b->blockTime ? -1 : 1;
    if (a->type->order != b->type->order)
        return a->type->order > b->type->order ? -1 : 1;
    if (a->priority != b->priority)
        return a->priority < b->priority ? -1 : 1;
    if (const int32_t c = Field::CompareCells(a->source->fieldCell, b->source->fieldCell))
        return c;
    return Field::CompareCells(a->target->fieldCell, b->target->fieldCell);
}

bool SubchipFlowController::crossesPlate(const SubchipEdge& edge) {
    if (!field_.anyPlateAdded())
        return false;
    return (edge.outSide &&
            field_.isSideCrossesPlate(edge.source->row(), edge.source->column(), *edge.outSide)) ||
           (edge.inSide &&
            field_.isSideCrossesPlate(edge.target->row(), edge.target->column(), *edge.inSide));
}

bool SubchipFlowController::isReadyToFall(const SubchipEdge& edge) {
    return edge.source->isReadyToSendChip(field_) && edge.target->isReadyToAcceptChip(field_) &&
           !crossesPlate(edge);
}

void SubchipFlowController::addEdge(SubchipEdge& edge) {
    const int32_t now = field_.engine().timestamp();
    if (edge.targetReachTimestampToken != now) {
        edge.targetReachTimestamp =
            now + field_.constants().ChipFallDragEq.sampleTime(edge.getOutgoingVelocity(field_));
        edge.targetReachTimestampToken = now;
    }
    const Subchip* leaving = edge.target->outgoing;
    edge.blockTime = leaving && leaving->fallEndTimestamp > edge.targetReachTimestamp
                         ? leaving->fallEndTimestamp - edge.targetReachTimestamp
                         : 0;
    activeEdges_.put(&edge, true);
}

void SubchipFlowController::validateCell(SubchipCell& cell) {
    const int32_t old = cell.reachType;
    int32_t reach = SubchipCell::REACH_TYPE_NONE;
    if (cell.isBlocked(field_)) {
        reach = SubchipCell::REACH_TYPE_NONE;
    } else if (cell.incoming) {
        reach = SubchipCell::REACH_TYPE_SELF;
    } else {
        for (SubchipEdge* e = cell.incomingEdge; e; e = e->nextIncoming) {
            if (e->source->reachType <= 0 || crossesPlate(*e))
                continue;
            if (isReadyToFall(*e))
                addEdge(*e);
            reach = e->type->order > reach ? e->type->order : reach;
        }
    }
    cell.reachType = reach;
    if (reach != old) {
        for (SubchipEdge* e = cell.outgoingEdge; e; e = e->nextOutgoing)
            queue_.add(e->target);
        return;
    }
    for (SubchipEdge* e = cell.outgoingEdge; e; e = e->nextOutgoing) {
        if (isReadyToFall(*e))
            addEdge(*e);
    }
}

void SubchipFlowController::touch(SubchipCell& cell) {
    if (cell.touched)
        return;
    cell.touched = true;
    touched_.push_back(&cell);
}

void SubchipFlowController::runPass() {
    activeEdges_.clear();
    usedEdges_.clear();
    for (;;) {
        while (SubchipCell* cell = queue_.removeMin()) {
            touch(*cell);
            validateCell(*cell);
        }
        SubchipEdge* chosen = nullptr;
        for (auto* node = activeEdges_.getFirst(); node; node = node->getNext()) {
            SubchipEdge* e = node->key;
            if (e->target->reachType == e->type->order && isReadyToFall(*e)) {
                chosen = e;
                break;
            }
        }
        if (!chosen)
            break;
        fallOnEdge(*chosen);
    }
    for (size_t i = usedEdges_.size(); i-- > 0;) {
        SubchipEdge* e = usedEdges_[i];
        if (const Subchip* landed = e->target->incoming)
            e->priority = landed->fallEndTimestamp;
    }
    usedEdges_.clear();
    field_.touchAroundNodes(touched_);
    activeEdges_.clear();
}

void SubchipFlowController::fallOnEdge(SubchipEdge& edge) {
    if ((edge.flags & SubchipEdge::FLAG_USED) == 0) {
        edge.flags |= SubchipEdge::FLAG_USED;
        usedEdges_.push_back(&edge);
    }
    invalidateCell(edge.source);
    invalidateCell(edge.target);
    Subchip* subchip = edge.source->incoming;
    const int32_t velocity = edge.getOutgoingVelocity(field_);
    subchip->velocityEnd = velocity;
    subchip->velocityBegin = velocity;
    subchip->startFall(field_, *edge.target);
    field_.listener().onSubchipFalls(subchip, &edge);
}

}  // namespace match3
