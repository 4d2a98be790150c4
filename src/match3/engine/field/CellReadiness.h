#pragma once
// The readiness tests of cells and edges and the keys of an edge, inline: the flow solver asks
// them of every cell it validates and of every edge it weighs, so that its loops make no call
// for the plain fields that answer most of them. EngineCell's and CellEdge's members of the
// same names answer through these. Every test is a query without side effects, so the order of
// its parts does not change the answer: plain fields come before virtual calls.

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/generator/IEdgeGenerator.h"
#include "match3/level/CellType.h"

namespace match3 {

// EngineCell::isBlocked.
[[gnu::always_inline]] inline bool CellIsBlocked(const EngineCell& cell) {
    return cell.disabled || cell.type == &CellType::Blocked || cell.covers.isAnyBlocker() ||
           (cell.currentChip && cell.currentChip->isSolidifier());
}

// EngineCell::isReadyToAcceptChip.
[[gnu::always_inline]] inline bool CellIsReadyToAcceptChip(const EngineCell& cell) {
    return !cell.incomingChip && cell.releaseTimestamp <= 0 && !CellIsBlocked(cell);
}

// EngineCell::isReadyToSendChip but for its blocking, which a caller may know already.
[[gnu::always_inline]] inline bool CellHoldsChipReadyToSend(const EngineCell& cell) {
    return cell.incomingChip && cell.releaseTimestamp <= 0 && cell.match == nullptr &&
           cell.incomingChip->isReadyToFall();
}

// EngineCell::isReadyToSendChip.
[[gnu::always_inline]] inline bool CellIsReadyToSendChip(const EngineCell& cell) {
    return CellHoldsChipReadyToSend(cell) && !CellIsBlocked(cell);
}

// CellEdge::isSourceChipReady.
[[gnu::always_inline]] inline bool EdgeIsSourceChipReady(Field& field, const CellEdge& edge) {
    if (edge.source && CellIsReadyToSendChip(*edge.source))
        return true;
    IEdgeGenerator* generator = edge.generator();
    return generator && generator->willGenerate(field, const_cast<CellEdge&>(edge));
}

// CellEdge::isActive.
[[gnu::always_inline]] inline bool EdgeIsActive(Field& field, const CellEdge& edge) {
    IEdgeGenerator* generator = edge.generator();
    const bool fed = (edge.source && edge.source->reachType != EngineCell::REACH_NONE) ||
                     (generator && generator->willGenerate(field, const_cast<CellEdge&>(edge)));
    if (!fed)
        return false;
    if (edge.derived && edge.subEdge1 && edge.subEdge1->target &&
        field.isThroughBlocked(*edge.subEdge1->target))
        return false;
    // Most boards have no plate: the field's flag spares them the call.
    if (field.anyPlateAdded() && field.isEdgeCrossesPlate(edge))
        return false;
    // A weak edge crosses only from an inactive cell into an active one (isWeakEdgeCross).
    if (edge.type == &CellEdgeType::Weak && edge.source && !edge.source->active &&
        field.isWeakEdgeCross(edge))
        return false;
    return !edge.waterdisabled;
}

// CellEdge::isReadyToFallWhenActive.
[[gnu::always_inline]] inline bool EdgeIsReadyToFallWhenActive(Field& field, const CellEdge& edge) {
    if (!edge.target || !EdgeIsSourceChipReady(field, edge) ||
        !CellIsReadyToAcceptChip(*edge.target))
        return false;
    if (edge.source && edge.source->active && !edge.target->active)
        return edge.source->currentChip && edge.source->currentChip->canLeaveActiveFrame();
    return true;
}

// CellEdge::isReadyToFall, given the source's part of the test: sourceSends() answers
// CellIsReadyToSendChip of the source (false without one), so that a caller that knows some of
// it, or asks it for several edges out of one cell, answers from what it knows. It is asked once
// the target's two plain fields, which turn most candidates down, have passed. The parts are
// queries, so their order does not change the answer.
template <typename SourceSends>
[[gnu::always_inline]] inline bool EdgeIsReadyToFallGiven(Field& field, const CellEdge& edge,
                                                          SourceSends sourceSends) {
    const EngineCell* target = edge.target;
    if (!target || target->incomingChip || target->releaseTimestamp > 0)
        return false;
    IEdgeGenerator* generator = edge.generator();
    // Without a ready source chip only a producer sends one (isSourceChipReady).
    const bool sends = sourceSends();
    if (!sends && !generator)
        return false;
    if (!EdgeIsActive(field, edge))
        return false;
    if (!sends && !generator->willGenerate(field, const_cast<CellEdge&>(edge)))
        return false;
    if (CellIsBlocked(*target))
        return false;
    const EngineCell* source = edge.source;
    // Most targets lie in the active frame: their flag, read first, ends the test.
    if (!target->active && source && source->active)
        return source->currentChip && source->currentChip->canLeaveActiveFrame();
    return true;
}

// CellEdge::isReadyToFall.
[[gnu::always_inline]] inline bool EdgeIsReadyToFall(Field& field, const CellEdge& edge) {
    return EdgeIsReadyToFallGiven(
        field, edge, [&edge] { return edge.source && CellIsReadyToSendChip(*edge.source); });
}

// CellEdge::getOutgoingVelocity.
[[gnu::always_inline]] inline int32_t EdgeOutgoingVelocity(Field& field, const CellEdge& edge) {
    if (IEdgeGenerator* generator = edge.generator())
        return generator->getOutgoingVelocity(field);
    if (edge.source && edge.source->incomingChip) {
        Chip* chip = edge.source->incomingChip;
        chip->resetVelocityAt(field.engine().timestamp());
        return chip->velocityEnd;
    }
    return 0;
}

// CellEdge::getOutgoingPriority.
[[gnu::always_inline]] inline int32_t EdgeOutgoingPriority(const CellEdge& edge) {
    return edge.source && edge.source->incomingChip ? edge.source->incomingChip->getFallPriority()
                                                    : 0;
}

}  // namespace match3
