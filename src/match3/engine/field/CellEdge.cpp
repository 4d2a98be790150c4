#include "match3/engine/field/CellEdge.h"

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
    edge->keysStretch = 0;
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
    removeRef();
}

void CellEdge::intiailizeTurn() {
    priority = 0;
    flags = 0;
    targetReachTimestamp = -1;
    targetReachTimestampToken = -1;
    blockTime = 0;
}

void CellEdge::setGenerator(IEdgeGenerator* generator) {
    if (generator == generator_)
        return;
    ++revision;
    IEdgeGenerator* old = generator_;
    generator_ = generator;
    if (old)
        old->onDetachedFromEdge(*this);
    if (generator)
        generator->onAttachedToEdge(*this);
}

void CellEdge::setWaterLink(CellEdge* edge) {
    if (edge == waterLink_)
        return;
    if (edge)
        edge->addRef();
    CellEdge* old = waterLink_;
    waterLink_ = edge;
    if (old)
        old->removeRef();
}

bool CellEdge::isSourceChipReady(Field& field) const {
    // A source without a chip sends none: the call is spared for it.
    if (source && source->incomingChip && source->isReadyToSendChip(field))
        return true;
    return generator_ && generator_->willGenerate(field, const_cast<CellEdge&>(*this));
}

int32_t CellEdge::getOutgoingVelocity(Field& field) const {
    if (generator_)
        return generator_->getOutgoingVelocity(field);
    if (source && source->incomingChip) {
        source->incomingChip->resetVelocity(field);
        return source->incomingChip->velocityEnd;
    }
    return 0;
}

int32_t CellEdge::getOutgoingPriority(Field&) const {
    return source && source->incomingChip ? source->incomingChip->getFallPriority() : 0;
}

void CellEdge::sendOutgoingVelocity(Field& field, int32_t velocity, int32_t timestamp) const {
    if (generator_)
        generator_->sendOutgoingVelocity(field, velocity, timestamp);
}

bool CellEdge::isActive(Field& field) const {
    const bool fed = (source && source->reachType != EngineCell::REACH_NONE) ||
                     (generator_ && generator_->willGenerate(field, const_cast<CellEdge&>(*this)));
    if (!fed)
        return false;
    if (derived && subEdge1 && subEdge1->target && field.isThroughBlocked(*subEdge1->target))
        return false;
    // Most boards have no plate: the field's flag spares them the call.
    if (field.anyPlateAdded() && field.isEdgeCrossesPlate(*this))
        return false;
    // A weak edge crosses only from an inactive cell into an active one (isWeakEdgeCross).
    if (type == &CellEdgeType::Weak && source && !source->active && field.isWeakEdgeCross(*this))
        return false;
    return !waterdisabled;
}

// Every test here is a query without side effects, so their order does not change the answer:
// the target's two plain fields, which turn most candidates down, are read before the rest.
bool CellEdge::isReadyToFall(Field& field) const {
    if (!target || target->incomingChip || target->releaseTimestamp > 0)
        return false;
    // Without a producer the chip can only be the source's own: a source holding none sends
    // nothing (isSourceChipReady).
    if (!generator_ && (!source || !source->incomingChip))
        return false;
    return isActive(field) && isReadyToFallWhenActive(field);
}

bool CellEdge::isReadyToFallWhenActive(Field& field) const {
    if (!target || !isSourceChipReady(field) || !target->isReadyToAcceptChip(field))
        return false;
    if (source && source->active && !target->active)
        return source->currentChip && source->currentChip->canLeaveActiveFrame();
    return true;
}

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
