#pragma once
// A directed gravity edge between two cells, or from a generator into a cell: every fall
// follows one. The edge links itself at the end of its source's outgoing list and its
// target's ingoing list. Pooled and reference-counted: Make hands out an edge holding the
// graph's reference, which extract gives back; a second extract does nothing, so owners that
// dispose cells in any order never give the graph's reference back twice.

#include <cstdint>

#include "match3/engine/field/CellEdgeType.h"
#include "utils/RBNode.h"
#include "utils/RefCount.h"

namespace match3 {

class EngineCell;
class Field;
class IEdgeGenerator;
class Side;

class CellEdge : public kestrel::RefCount {
public:
    static constexpr int32_t PORTAL_NONE = 0;
    static constexpr int32_t PORTAL_SOFT = 1;
    static constexpr int32_t PORTAL_HARD = 2;
    static constexpr int32_t PORTAL_INHERITED = 3;
    static constexpr int32_t FLAG_USED = 4;

    static CellEdge* Make(EngineCell* source, EngineCell* target, const CellEdgeType& type,
                          const Side* outSide, const Side* inSide);
    // Steps whenever an edge of any field is made (with the portal kind its maker sets at
    // once), leaves its cells' lists, is disposed or changes its generator: a reader that sees
    // the same count as before sees the same edges in the same lists.
    static uint64_t Revision();
    // Whether an edge of any field has both a source cell and a producer (a pseudo generator
    // hands on its source's chips; a generator's own edge has no source).
    static bool AnyProducerWithSource() { return producersWithSource_ != 0; }
    // Unlinks the edge from both cells' lists and releases the graph's reference.
    void extract();
    // Per-turn reset of the flow solver's state of the edge. Inline: the turn's set-up resets
    // every edge of every cell.
    void intiailizeTurn() {
        priority = 0;
        flags = 0;
        targetReachTimestamp = -1;
        targetReachTimestampToken = -1;
        blockTime = 0;
    }
    // Whether the edge still sits in its cells' lists.
    bool isLinked() const { return linked_; }

    IEdgeGenerator* generator() const { return generator_; }
    // Detaches the previous producer and attaches the new one.
    void setGenerator(IEdgeGenerator* generator);
    CellEdge* waterLink() const { return waterLink_; }
    // Holds one reference on the new edge and releases the old one.
    void setWaterLink(CellEdge* edge);

    bool isSourceChipReady(Field& field) const;
    int32_t getOutgoingVelocity(Field& field) const;
    int32_t getOutgoingPriority(Field& field) const;
    void sendOutgoingVelocity(Field& field, int32_t velocity, int32_t timestamp) const;
    bool isActive(Field& field) const;
    bool isReadyToFall(Field& field) const;
    // isReadyToFall of an edge known to be active (isActive true, nothing changed since).
    bool isReadyToFallWhenActive(Field& field) const;

    const CellEdgeType* type = &CellEdgeType::Weak;
    int32_t portal = PORTAL_NONE;
    EngineCell* source = nullptr;
    EngineCell* target = nullptr;
    const Side* outSide = nullptr;
    const Side* inSide = nullptr;
    CellEdge* nextOutgoing = nullptr;
    CellEdge* prevOutgoing = nullptr;
    CellEdge* nextIngoing = nullptr;
    CellEdge* prevIngoing = nullptr;
    bool waterdisabled = false;
    bool waterlogged = false;
    bool derived = false;
    CellEdge* subEdge1 = nullptr;
    CellEdge* subEdge2 = nullptr;
    int32_t flags = 0;
    int32_t priority = 0;
    int32_t targetReachTimestamp = -1;
    int32_t targetReachTimestampToken = -1;
    int32_t blockTime = 0;
    int32_t order = 0;
    // Nodes of the field's ready-edge tree whose key is this edge (a stale key may leave a
    // second one); kept by the flow solver, so that invalidating a cell skips the descent for
    // an edge the tree cannot hold.
    int32_t readyNodes = 0;
    // The node the edge's last insertion into the ready-edge tree added: while the tree is
    // exact, an edge with readyNodes > 0 has that node alone (Field::readyTreeExact_).
    kestrel::RBNode<CellEdge*, bool>* readyNode = nullptr;
    // The outgoing velocity and priority as the flow solver last read them, valid for the
    // rest of the stretch of a pass numbered keysStretch (Field::readEdgeKeys).
    int32_t keptVelocity = 0;
    int32_t keptPriority = 0;
    uint64_t keysStretch = 0;
    // The field's flow round in which the flow solver last found the edge ready to fall, 0 once
    // its source's reach changed after that (Field::validateFlow).
    uint64_t readyRound = 0;

protected:
    void dispose() override;

private:
    IEdgeGenerator* generator_ = nullptr;
    CellEdge* waterLink_ = nullptr;
    bool linked_ = false;
    // Whether the edge counts for AnyProducerWithSource: it took its producer with a source.
    bool producerWithSource_ = false;

    static inline uint64_t producersWithSource_ = 0;
};

}  // namespace match3
