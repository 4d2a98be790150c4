// The flow solver of the field: which chip falls next, from where into where, and when.
// Deterministic by construction: cells are validated in topological order, candidates are
// tried in the ready-edge tree's order, and every tie-break ends in the cells' per-turn
// random order, row and column.

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/CellReadiness.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/TapAnswer.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/generator/IEdgeGenerator.h"
#include "match3/engine/field/subchip/SubcellFlowQueue.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/subchip/SubchipFlowController.h"
#include "match3/engine/field/supply/DrillManager.h"
#include "match3/engine/field/supply/MagicBoxManager.h"
#include "match3/engine/match/MatchScanner.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/CellType.h"
#include "match3/level/Side.h"

namespace match3 {

namespace {

// Whether removing the edge from the ready-edge tree can unlink a node: only a node keyed by
// the edge itself, or by another edge that ties with it on every key, compares equal to it,
// and such a twin has the same source, target and sides. Without one the descent (and its
// comparisons) would find nothing; the chip velocity it would reset on the way is reset
// again by every reader of it.
bool mayHoldReadyNode(const EngineCell& source, const CellEdge& edge) {
    if (edge.readyNodes > 0)
        return true;
    for (const CellEdge* e = source.outgoingFirst; e; e = e->nextOutgoing) {
        if (e->readyNodes > 0 && e->target == edge.target && e->inSide == edge.inSide &&
            e->outSide == edge.outSide)
            return true;
    }
    return false;
}

// Takes the cell's outgoing edges out of the ready-edge tree. Out of line: most invalidated
// cells have none there, and their invalidation stays a short call. The count of the cell's
// nodes is the sum of its edges' counts, and a node's twin leaves from the same cell: once the
// count is 0, no edge left in the walk may hold a node, and the walk ends. In an exact tree
// within a stretch an edge's node is the only one that compares equal to it, and it sits where
// the descent for the edge ends; that descent reads no keys (every node's were read in the
// stretch), so the node goes without it.
[[gnu::noinline]] void removeReadyOutgoingEdges(Field::ReadyEdgeTree& tree, EngineCell& cell,
                                                bool exact) {
    for (CellEdge* e = cell.outgoingFirst; e && cell.readyOutgoingNodes != 0; e = e->nextOutgoing) {
        if (e->type == &CellEdgeType::Generator)
            continue;
        if (exact && e->readyNodes > 0) {
            tree.removeNode(e->readyNode);
            --e->readyNodes;
            --cell.readyOutgoingNodes;
            continue;
        }
        if (!mayHoldReadyNode(cell, *e))
            continue;
        CellEdge* removed = nullptr;
        if (tree.remove(e, &removed)) {
            --removed->readyNodes;
            --cell.readyOutgoingNodes;
        }
    }
}

// CellEdge::isReadyToFallWhenActive of an edge into the cell, which is neither blocked nor
// expecting a chip: the target's part of the test is then its lock alone, a plain field asked
// before the source's part.
[[gnu::always_inline]] inline bool IsReadyToFallIntoFreeCell(Field& field, const CellEdge& edge,
                                                             const EngineCell& cell) {
    if (cell.releaseTimestamp > 0 || !EdgeIsSourceChipReady(field, edge))
        return false;
    // Most cells lie in the active frame: the cell's flag, read first, ends the test.
    if (!cell.active && edge.source && edge.source->active)
        return edge.source->currentChip && edge.source->currentChip->canLeaveActiveFrame();
    return true;
}

// EdgeIsReadyToFall of an edge out of the cell being validated: the cell's part of the test
// (the same for each of its edges) is asked at the first edge that reaches it, in `sends`: -1
// until then, 0 from the start when the cell is blocked or holds no chip.
[[gnu::always_inline]] inline bool IsReadyToFallOutOf(Field& field, const CellEdge& edge,
                                                      const EngineCell& cell, int& sends) {
    return EdgeIsReadyToFallGiven(field, edge, [&] {
        if (sends < 0)
            sends = CellHoldsChipReadyToSend(cell);
        return sends != 0;
    });
}

// The read of readEdgeKeys, out of line: the tree's descents test at every node whether the
// node's keys are read already, and that test alone stays in their loops.
[[gnu::noinline]] void readOutgoingKeys(Field& field, CellEdge& edge) {
    edge.keptVelocity = EdgeOutgoingVelocity(field, edge);
    edge.keptPriority = EdgeOutgoingPriority(edge);
}

// Whether validating the cell, which a reach change above it is about to queue, would do
// nothing: it is not queued, was touched already this pass (its touch at the pop would be a
// no-op), lies over no fossil, holds a chip at full reach and is not blocked (it keeps that
// reach, and a kept reach propagates nothing), and none of its outgoing edges is ready to fall.
// An edge into a cell holding a chip or locked is not; nor is an edge without a producer into a
// free cell when the cell's chip may not be sent (its lock, match or state: the source's part
// of the test is then false). A validation within the drain writes only its own cell's reach,
// the solver's records of edges, the tree, the queue, the touches and the tapped fossils, and a
// chip's velocity through a key read: none of what this reads, which therefore holds until the
// pop the queue would have made. A cell left out may be asked again by a later reach change,
// with the same answer; leaving it out keeps the order of every other pop.
[[gnu::always_inline]] inline bool ValidationWouldRepeat(const EngineCell& cell) {
    if (cell.queueIndex >= 0 || !cell.touched || cell.fossilLink || !cell.incomingChip ||
        cell.reachType != EngineCell::REACH_SELF || CellIsBlocked(cell))
        return false;
    // Asked at the first edge into a free cell only.
    int sends = -1;
    for (const CellEdge* e = cell.outgoingFirst; e; e = e->nextOutgoing) {
        const EngineCell* target = e->target;
        if (!target || target->incomingChip || target->releaseTimestamp > 0)
            continue;
        if (e->generator())
            return false;
        if (sends < 0)
            sends = cell.releaseTimestamp <= 0 && cell.match == nullptr &&
                    cell.incomingChip->isReadyToFall();
        if (sends)
            return false;
        // Only an edge with a producer is left to be ready, and without a producer on any
        // edge with a source none of the cell's has one.
        if (!CellEdge::AnyProducerWithSource())
            return true;
    }
    return true;
}

// Touches the cell as a neighbour once between two resets of the marks: it validates its
// neighbours, and a listed touch goes on the list. Only a magnet or a receiver cover validates
// its neighbours, so on a field that never made one the validation is left out: it would call
// nothing.
template <bool Listed, bool Validates, typename List>
void TouchNeighbour(Field& field, uint64_t mark, List& list, EngineCell* cell) {
    if (cell->neighbourMark == mark)
        return;
    cell->neighbourMark = mark;
    if constexpr (Listed)
        list.push(cell);
    if constexpr (Validates)
        cell->validateNeighbours(field);
}

// The touched list's room reserved for a batch of touches, filled from its first slot.
struct ReservedSlots {
    EngineCell** next;
    void push(EngineCell* cell) { *next++ = cell; }
};

// Hands the active cell at a position inside the frame and then those below, right, above and
// left of it to touch: each neighbour there is one stride away in the active grid, where at is
// the position's slot. Inline in the loops that call it for every node.
template <typename Touch>
[[gnu::always_inline]] inline void ForAroundSlot(const FieldFrame& frame, EngineCell* const* at,
                                                 int32_t r, int32_t c, Touch touch) {
    const int64_t columns = frame.columns();
    const auto next = [&touch](EngineCell* cell) {
        if (cell)
            touch(cell);
    };
    next(at[0]);
    if (r < frame.maxRow)
        next(at[columns]);
    if (c < frame.maxColumn)
        next(at[1]);
    if (r > frame.minRow)
        next(at[-columns]);
    if (c > frame.minColumn)
        next(at[-1]);
}

// The same for any position: one outside the frame looks each cell up, in the same order. The
// grid's slot of the frame's first position is grid.
template <typename Touch>
[[gnu::always_inline]] inline void ForAround(const Field& field, const FieldFrame& frame,
                                             EngineCell* const* grid, int32_t r, int32_t c,
                                             Touch touch) {
    if (frame.contains(r, c)) {
        ForAroundSlot(frame,
                      grid + (static_cast<int64_t>(r) - frame.minRow) * frame.columns() +
                          (static_cast<int64_t>(c) - frame.minColumn),
                      r, c, touch);
        return;
    }
    const auto next = [&field, &touch](int32_t row, int32_t column) {
        if (EngineCell* cell = field.getActiveCell(row, column))
            touch(cell);
    };
    next(r, c);
    next(r + 1, c);
    next(r, c + 1);
    next(r - 1, c);
    next(r, c - 1);
}

template <bool Listed, bool Validates>
void TouchAround(Field& field, uint64_t mark, TouchedCellList& list, int32_t r, int32_t c) {
    ForAround(field, field.activeFrame, field.activeGrid.data(), r, c, [&](EngineCell* cell) {
        TouchNeighbour<Listed, Validates>(field, mark, list, cell);
    });
}

// A listed touch around a subchip node of a layer whose frame is not the active frame, which
// validates nothing. Out of line: the loops over the nodes call it only then.
[[gnu::noinline]] void TouchAroundListedAnywhere(Field& field, uint64_t mark, ReservedSlots& list,
                                                 const SubchipCell& node) {
    ForAround(field, field.activeFrame, field.activeGrid.data(), node.row(), node.column(),
              [&](EngineCell* cell) { TouchNeighbour<true, false>(field, mark, list, cell); });
}

}  // namespace

void Field::clearReadyEdges() {
    strongEdges_.clear([](CellEdge* edge) {
        edge->readyNodes = 0;
        if (EngineCell* source = edge->source)
            source->readyOutgoingNodes = 0;
    });
    readyTreeExact_ = true;
}

void Field::invalidateCell(EngineCell& cell) {
    flowQueue_.add(&cell);
    subchipFlow().invalidateCell(cell.subchipCell);
    if (cell.readyOutgoingNodes != 0)
        removeReadyOutgoingEdges(strongEdges_, cell, readyTreeExact_ && flowStretch_ != 0);
}

// Every fall ends here: its two invalidations are made inline.
[[gnu::flatten]] void Field::invalidateLanding(EngineCell* source, EngineCell& target) {
    if (source) {
        invalidateCell(*source);
        source->removeOutgoingChip();
    }
    invalidateCell(target);
}

// A pass runs in stretches: the validations and the walk of the tree up to the next fall. Within
// a stretch no edge's outgoing velocity or priority changes: the tick stays, no chip starts a
// fall or changes cells and no producer is sent a velocity (those happen in fallOnEdge, between
// stretches), and the one thing a read changes, the reset of a source chip's velocity to 0 once
// its fall ended before the current tick, a second read repeats. So an edge is read once per
// stretch and keeps the values; outside a stretch (a fall, or no pass) it is read every time.
// A stretch ends once the chosen fall has taken its cells out of the tree (fallOnEdge). The
// keys of an edge without a producer are its source cell's incoming chip's, so a plain fall
// between two active cells changes only the keys of the edges out of its two cells: after it
// the stretch goes on with those edges read again, and every other edge keeps its values.
void Field::readEdgeKeys(CellEdge& edge) {
    if (flowStretch_ != 0 && edge.keysStretch == flowStretch_)
        return;
    readOutgoingKeys(*this, edge);
    edge.keysStretch = flowStretch_;
}

int32_t Field::compareEdges(CellEdge* a, CellEdge* b) {
    if (a == b)
        return 0;
    readEdgeKeys(*a);
    readEdgeKeys(*b);
    return compareReadEdges(*a, *b);
}

// Called for an edge just found ready to fall.
void Field::addStrongEdge(CellEdge& edge) {
    const int32_t now = engine_.timestamp();
    edge.readyRound = flowRound_;
    // The tree's descent reads the edge's keys at its first comparison; read here, they give
    // the velocity too, as within a stretch a second read gives the same values.
    readEdgeKeys(edge);
    if (edge.targetReachTimestampToken != now) {
        edge.targetReachTimestamp =
            now + engine_.constants().ChipFallDragEq.sampleTime(edge.keptVelocity);
        edge.targetReachTimestampToken = now;
    }
    const Chip* leaving = edge.target->outgoingChip();
    const int32_t blockTime = leaving && leaving->fallEndTimestamp > edge.targetReachTimestamp
                                  ? leaving->fallEndTimestamp - edge.targetReachTimestamp
                                  : 0;
    if (edge.readyNodes > 0 && readyTreeExact_) {
        // The edge's node keeps its keys: the put would end at it and change nothing.
        if (blockTime == edge.blockTime)
            return;
        readyTreeExact_ = false;
    }
    edge.blockTime = blockTime;
    if (ReadyEdgeTree::Node* node = strongEdges_.insert(&edge, true)) {
        edge.readyNode = node;
        ++edge.readyNodes;
        if (edge.source)
            ++edge.source->readyOutgoingNodes;
    }
}

[[gnu::always_inline]] inline void Field::validateCellFlow(EngineCell& cell) {
    const int32_t old = cell.reachType;
    // Most cells lie over no fossil: the test here spares them the call.
    if (cell.fossilLink)
        tapFossil(cell);
    int32_t reach = EngineCell::REACH_NONE;
    const bool blocked = CellIsBlocked(cell);
    if (blocked) {
        reach = EngineCell::REACH_NONE;
    } else if (cell.incomingChip) {
        reach = EngineCell::REACH_SELF;
    } else {
        for (CellEdge* e = cell.ingoingFirst; e; e = e->nextIngoing) {
            if (e->source && e->source->reachType < 0)
                throw EngineInternalError("invalid toposort");
            if (!EdgeIsActive(*this, *e))
                continue;
            // Nothing in this loop blocks the cell or gives it a chip.
            if (IsReadyToFallIntoFreeCell(*this, *e, cell))
                addStrongEdge(*e);
            reach = e->order > reach ? e->order : reach;
        }
    }
    cell.reachType = reach;
    if (reach != old) {
        for (CellEdge* e = cell.outgoingFirst; e; e = e->nextOutgoing) {
            e->readyRound = 0;
            if (!ValidationWouldRepeat(*e->target))
                flowQueue_.add(e->target);
        }
        return;
    }
    int sends = blocked || !cell.incomingChip ? 0 : -1;
    // An edge without a producer is ready only when the cell may send its chip, and with no
    // producer on any edge with a source (AnyProducerWithSource) none of the cell's has one.
    if (sends == 0 && !CellEdge::AnyProducerWithSource())
        return;
    for (CellEdge* e = cell.outgoingFirst; e; e = e->nextOutgoing) {
        if (IsReadyToFallOutOf(*this, *e, cell, sends))
            addStrongEdge(*e);
    }
}

// The walk trusts an edge found ready in the current round: within a round the validations
// write only reach values, edge keys and block times, the tree, the queue and the touch list,
// and of those a readiness test reads only the source's reach (isActive), whose change takes
// the mark off the edges out of the cell. So the test would give its answer again. A round
// ends before each fall and with the pass; a fall's side effects (and whatever runs between
// passes) may change any readiness.
//
// The tree is exact from its clear at the start while the nodes' keys read as they did at their
// insertions. Within a stretch an edge's velocity and priority stay as read, and its block time
// changes only as it is put again (addStrongEdge). A new stretch reads them anew, and a fall may
// change any; but a plain fall (which keeps the stretch) changes only the keys of the edges out
// of its two cells, whose nodes its invalidations took out, and of edges it makes, takes out
// or gives another producer (CellEdge::Revision tells).
void Field::validateFlow() {
    // With no cell queued or touched the pass would validate, let fall and scan nothing: the
    // tree, the used edges and the tapped fossils are empty between passes, and no cell holds
    // the current neighbour mark (only listed touches mark cells between passes). The rounds,
    // stretches and marks it would step are only compared for equality with values taken
    // while they were current, so leaving a step out changes no comparison.
    if (flowQueue_.isEmpty() && touched_.empty()) {
        drillManager().validate();
        magicBoxManager().validate();
        subchipFlow().fall();
        return;
    }
    ++flowRound_;
    clearReadyEdges();
    usedEdges_.clear();
    for (;;) {
        // A plain fall leaves the stretch going on (fallOnEdge).
        if (flowStretch_ == 0) {
            if (strongEdges_.getRoot())
                readyTreeExact_ = false;
            beginFlowStretch();
        }
        while (EngineCell* cell = flowQueue_.removeMin()) {
            touchCell(*cell);
            validateCellFlow(*cell);
        }
        // An edge not found ready in this round is asked through the call: few are.
        CellEdge* chosen = nullptr;
        for (auto* node = strongEdges_.getFirst(); node; node = node->getNext()) {
            CellEdge* e = node->key;
            if (e->target && e->order == e->target->reachType &&
                (e->readyRound == flowRound_ || e->isReadyToFall(*this))) {
                chosen = e;
                break;
            }
        }
        if (!chosen) {
            endFlowStretch();
            break;
        }
        ++flowRound_;
        EngineCell* const source = chosen->source;
        EngineCell* const target = chosen->target;
        const uint64_t revision = CellEdge::Revision();
        fallOnEdge(*chosen);
        if (flowStretch_ == 0 || revision != CellEdge::Revision() || !source ||
            source->readyOutgoingNodes != 0 || target->readyOutgoingNodes != 0)
            readyTreeExact_ = false;
    }
    while (!usedEdges_.empty()) {
        CellEdge* e = usedEdges_.back();
        usedEdges_.pop_back();
        if (e->target && e->target->incomingChip)
            e->priority = e->target->incomingChip->fallEndTimestamp;
        e->flags = 0;
    }
    const size_t count = touched_.size();
    // Neighbour covers and tap answers come and go only through the calls on the board after
    // the scan (a scan makes no cover and no chip), so whether either exists is read again
    // after those alone.
    bool coversOrTaps = anyNeighbourCoverMade() || TapAnswer::any();
    for (size_t i = 0; i < count; ++i) {
        EngineCell* cell = touched_[i];
        cell->touched = false;
        if (!cell->active)
            continue;
        matchScanner().scanTouchedCell(*cell);
        // A cell validates only its chip on a fall-away cell and its covers.
        const bool validates = cell->type == &CellType::FallAway || cell->covers.hasAny();
        if (!validates && !cell->fossilLink && !coversOrTaps)
            continue;
        if (validates)
            cell->validate(*this);
        // The touches' marks serve the touches alone and are stepped after the loop.
        if (anyNeighbourCoverMade())
            touchAroundUnlisted(cell->row, cell->column);
        if (cell->fossilLink)
            tapFossil(*cell);
        if (TapAnswer::any())
            tapNeighbourCharacters(*cell);
        coversOrTaps = anyNeighbourCoverMade() || TapAnswer::any();
    }
    resetTouchedNeighbours();
    if (!tappedFossils_.empty())
        collectTappedFossils();
    clearReadyEdges();
    touched_.clear();
    drillManager().validate();
    magicBoxManager().validate();
    subchipFlow().fall();
}

void Field::validateQueuedCells() {
    clearReadyEdges();
    beginFlowStretch();
    while (EngineCell* cell = flowQueue_.removeMin())
        validateCellFlow(*cell);
    endFlowStretch();
    clearReadyEdges();
}

// Inline into fallOnEdge, the one caller, through which every fall goes.
[[gnu::always_inline]] inline void Field::doFall(Chip& chip, CellEdge& edge) {
    // An edge without a producer whose keys were read in the stretch this fall ends (the
    // latest; the chosen edge's were as it went into the tree) gives its kept velocity: its
    // source still holds that chip at rest, so at this tick a read would give it again, and
    // the reset a read makes was made by the first.
    const int32_t velocity = !edge.generator() && edge.keysStretch == lastFlowStretch_
                                 ? edge.keptVelocity
                                 : EdgeOutgoingVelocity(*this, edge);
    chip.velocityBegin = velocity;
    chip.velocityEnd = velocity;
    chip.startFall(*this, *edge.target);
    // Only a producer takes the velocity of its last chip.
    if (edge.generator())
        edge.sendOutgoingVelocity(*this, chip.velocityEnd, chip.fallEndTimestamp);
    if (edge.derived && edge.subEdge1 && edge.subEdge1->target && edge.subEdge1->target->active)
        lockThroughCell(*edge.subEdge1->target, chip.fallEndTimestamp);
}

// Every fall goes through here: the invalidations of its two cells are made inline.
[[gnu::flatten]] void Field::fallOnEdge(CellEdge& edge) {
    if ((edge.flags & CellEdge::FLAG_USED) == 0) {
        edge.flags |= CellEdge::FLAG_USED;
        usedEdges_.push_back(&edge);
    }
    if (edge.source)
        invalidateCell(*edge.source);
    invalidateCell(*edge.target);
    // The stretch ends here rather than before the invalidations: taking the two cells' edges
    // out of the tree changes no edge's keys, so its comparisons still read the kept ones.
    // What follows (the generation and the fall) changes them.
    const uint64_t stretch = flowStretch_;
    endFlowStretch();
    Chip* chip = edge.source ? edge.source->incomingChip : nullptr;
    if (IEdgeGenerator* generator = edge.generator()) {
        Chip* made = generator->generate(*this, edge, chip);
        if (made && made != chip) {
            doFall(*made, edge);
            if (engine_.reporting())
                engine_.listener().onChipGenerated(made, &edge);
            return;
        }
    }
    if (!chip)
        return;
    // Along a producer's edge, or from or into an inactive cell, a fall changes more (the
    // producer's velocity, the cell and covers a chip leaves behind): the stretch stays ended.
    const bool plain = !edge.generator() && edge.source->active && edge.target->active;
    doFall(*chip, edge);
    if (engine_.reporting())
        engine_.listener().onChipFalls(chip, &edge);
    if (!plain)
        return;
    flowStretch_ = stretch;
    // The edges out of the two cells need reading again only if the rest of the stretch reads
    // them: a put reads a ready edge's keys, a descent those of the tree's nodes. With both
    // cells' counts at 0 the invalidations left no node of theirs. An edge without a producer
    // is ready only while its source's chip is ready to fall, and no kind is while it falls:
    // the target's chip falls until an event ends it, and the source takes a chip within the
    // pass only by a fall. So with no producer on any edge with a source (a pseudo generator's
    // edges), none of them is read before the stretch ends.
    if (edge.source->readyOutgoingNodes == 0 && edge.target->readyOutgoingNodes == 0 &&
        !CellEdge::AnyProducerWithSource())
        return;
    for (CellEdge* e = edge.source->outgoingFirst; e; e = e->nextOutgoing)
        e->keysStretch = 0;
    for (CellEdge* e = edge.target->outgoingFirst; e; e = e->nextOutgoing)
        e->keysStretch = 0;
}

void Field::touchCell(EngineCell& cell) {
    if (cell.touched)
        return;
    cell.touched = true;
    touched_.push(&cell);
}

void Field::touchAround(int32_t r, int32_t c) {
    if (anyNeighbourCoverMade())
        TouchAround<true, true>(*this, neighbourMark_, touched_, r, c);
    else
        TouchAround<true, false>(*this, neighbourMark_, touched_, r, c);
}

// The touches around the nodes that forEach hands out in turn, on a field without a magnet or
// receiver cover: a touch validates nothing, so nothing in the loop changes the frame, the grid
// or the mark, and they are read once. When the subchip layer's frame, where every node lies,
// is the active frame, a node's slot in the layer is its position's slot in the active grid.
template <typename ForEachNode>
void Field::touchAroundEachNode(ForEachNode forEach) {
    const FieldFrame frame = activeFrame;
    const uint64_t mark = neighbourMark_;
    const SubchipFlowController& layer = subchipFlow();
    // Every touch of the batch has the one mark and reaches an active cell, so the batch lists
    // each active cell once at most: room for the active grid's slots is room for all.
    EngineCell** const first = touched_.reserve(activeGrid.size());
    if (!frame.isEmpty() && layer.baseRow() == frame.minRow &&
        layer.baseColumn() == frame.minColumn && layer.rows() == frame.rows() &&
        layer.columns() == frame.columns()) {
        EngineCell* const* grid = activeGrid.data();
        ReservedSlots slots{first};
        const auto touch = [this, mark, &slots](EngineCell* cell) {
            TouchNeighbour<true, false>(*this, mark, slots, cell);
        };
        forEach([&](const SubchipCell* node) {
            ForAroundSlot(frame, grid + node->slot(), node->row(), node->column(), touch);
        });
        touched_.commit(slots.next);
    } else {
        ReservedSlots slots{first};
        forEach(
            [&](const SubchipCell* node) { TouchAroundListedAnywhere(*this, mark, slots, *node); });
        touched_.commit(slots.next);
    }
    resetTouchedNeighbours();
}

// One call for the nodes. With a magnet or receiver cover each touch is touchAround's, reading
// the frame, the grid and the mark again after the validations before it.
void Field::touchAroundNodes(std::vector<SubchipCell*>& nodes) {
    if (anyNeighbourCoverMade()) {
        for (SubchipCell* node : nodes) {
            node->touched = false;
            touchAround(node->row(), node->column());
        }
        resetTouchedNeighbours();
    } else {
        touchAroundEachNode([&nodes](auto touchAroundNode) {
            for (SubchipCell* node : nodes) {
                node->touched = false;
                touchAroundNode(node);
            }
        });
    }
    nodes.clear();
}

// The list's nodes, taken straight from it: each leaves the list (queueIndex -1) as it is
// handed out, and none is marked touched (only a pass with a subchip marks its nodes).
void Field::touchAroundNodes(SubcellNumberSet& nodes) {
    touchAroundEachNode([&nodes](auto touchAroundNode) {
        nodes.takeDescending([&touchAroundNode](SubchipCell* node) {
            node->queueIndex = -1;
            touchAroundNode(node);
        });
    });
}

// A pass's own touches need no list: the marks are reset by stepping the mark, and the pass
// scans only the cells it listed before.
void Field::touchAroundUnlisted(int32_t r, int32_t c) {
    TouchAround<false, true>(*this, neighbourMark_, touched_, r, c);
}

bool Field::findIfCellIsProbablyLastGeneration(const EngineCell& cell) const {
    for (const EngineCell* other : activeCells) {
        if (other != &cell && other->reachType != EngineCell::REACH_NONE && !other->incomingChip)
            return false;
    }
    return true;
}

void Field::rescanEdgeGenerators() {
    generators().iterate([this](GeneratorNode& node) {
        if (!node.edgeOnly || !getAnyCell(node.row, node.column))
            return;
        node.enabled = !activeFrame.contains(node.row + node.side->offsetRow,
                                             node.column + node.side->offsetColumn);
    });
    for (EngineCell* cell : activeCells) {
        for (CellEdge* e = cell->ingoingFirst; e; e = e->nextIngoing) {
            if (e->source && e->type == &CellEdgeType::Weak)
                e->source->strongEdge = false;
        }
    }
    for (EngineCell* cell : activeCells) {
        for (CellEdge* e = cell->ingoingFirst; e; e = e->nextIngoing) {
            if (e->source && e->type != &CellEdgeType::Weak)
                e->source->strongEdge = true;
        }
    }
}

}  // namespace match3
