/*
 * Builds pooled gravity edges, threads them into the lists of their two cells and takes them apart
 * again. Make links an edge and takes the graph's reference, extract undoes both, and dispose
 * clears what is left once the last reference goes. The readiness and key queries hand over to the
 * inline tests of CellReadiness.h. Changes to the graph step one counter shared by the edges of
 * all fields.
 */
#include "match3/engine/field/CellEdge.h"

#include "match3/engine/field/CellReadiness.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/generator/IEdgeGenerator.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

uint64_t revision = 0;

}  // namespace

uint64_t CellEdge::Revision() {
    return revision;
}

CellEdge* CellEdge::Make(EngineCell* source, EngineCell* target, const CellEdgeType& type,
                         const Side* outSide, const Side* inSide) {
    // A pooled edge may still carry state from its former use, so that state is set afresh below.
    // keptVelocity and keptPriority can stay, as they count only for the stretch named in
    // keysStretch.
    CellEdge* edge = kestrel::FreeList<CellEdge>::Immortal().Take();
    ++revision;
    edge->type = &type;
    edge->portal = PORTAL_NONE;
    edge->source = source;
    edge->target = target;
    edge->outSide = outSide;
    edge->inSide = inSide;
    edge->nextOutgoing = edge->prevOutgoing = edge->nextIngoing = edge->prevIngoing = nullptr;
    edge->waterdisabled = edge->waterlogged = edge->derived = false;
    edge->subEdge1 = edge->subEdge2 = nullptr;
    edge->generator_ = nullptr;
    edge->waterLink_ = nullptr;
    edge->flags = 0;
    edge->priority = 0;
    edge->targetReachTimestamp = -1;
    edge->targetReachTimestampToken = -1;
    edge->blockTime = 0;
    edge->readyNodes = 0;
    edge->readyNode = nullptr;
    edge->keysStretch = 0;
    edge->readyRound = 0;
    // Weak edges get 10, strong ones 20 and generator edges 30.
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
    edge->linked_ = true;
    edge->addRef();
    return edge;
}

void CellEdge::extract() {
    if (!linked_)
        return;
    ++revision;
    linked_ = false;
    // Where the edge has no neighbour on one side it was that end of the list, so the cell's own
    // first or last pointer moves instead.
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
    setGenerator(nullptr);
    // Must come last: giving back the graph's reference may dispose the edge and return it to the
    // pool.
    removeRef();
}

void CellEdge::setGenerator(IEdgeGenerator* generator) {
    if (generator == generator_)
        return;
    ++revision;
    IEdgeGenerator* old = generator_;
    generator_ = generator;
    // The source is set at Make and cleared only as the edge leaves its cells, before it lets go
    // of its producer: the flag lets the count follow the producer either way.
    if (producerWithSource_) {
        --producersWithSource_;
        producerWithSource_ = false;
    }
    if (generator && source) {
        ++producersWithSource_;
        producerWithSource_ = true;
    }
    // generator_ already names the new producer when the old one is told, so both callbacks see
    // the replacement in place.
    if (old)
        old->onDetachedFromEdge(*this);
    if (generator)
        generator->onAttachedToEdge(*this);
}

void CellEdge::setWaterLink(CellEdge* edge) {
    if (edge == waterLink_)
        return;
    // Taken before the old link is released: if edge A links to B and B to C, pointing A at C may
    // dispose B, which then releases C.
    if (edge)
        edge->addRef();
    CellEdge* old = waterLink_;
    waterLink_ = edge;
    if (old)
        old->removeRef();
}

bool CellEdge::isSourceChipReady(Field& field) const {
    return EdgeIsSourceChipReady(field, *this);
}

int32_t CellEdge::getOutgoingVelocity(Field& field) const {
    return EdgeOutgoingVelocity(field, *this);
}

int32_t CellEdge::getOutgoingPriority(Field&) const {
    return EdgeOutgoingPriority(*this);
}

void CellEdge::sendOutgoingVelocity(Field& field, int32_t velocity, int32_t timestamp) const {
    if (generator_)
        generator_->sendOutgoingVelocity(field, velocity, timestamp);
}

bool CellEdge::isActive(Field& field) const {
    return EdgeIsActive(field, *this);
}

bool CellEdge::isReadyToFall(Field& field) const {
    return EdgeIsReadyToFall(field, *this);
}

bool CellEdge::isReadyToFallWhenActive(Field& field) const {
    return EdgeIsReadyToFallWhenActive(field, *this);
}

// The graph's reference keeps a linked edge alive, so extract has taken it out of its lists by now
// and the pointers need only be dropped.
void CellEdge::dispose() {
    ++revision;
    setGenerator(nullptr);
    setWaterLink(nullptr);
    source = target = nullptr;
    nextOutgoing = prevOutgoing = nextIngoing = prevIngoing = nullptr;
    subEdge1 = subEdge2 = nullptr;
    linked_ = false;
    kestrel::FreeList<CellEdge>::Immortal().Give(this);
}

}  // namespace match3
