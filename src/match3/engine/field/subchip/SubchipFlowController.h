#pragma once
// Moves the subchips between the positions of the active frame: a reduced twin of the field's
// chip flow solver. It keeps one node per position of the frame (holes included), one edge
// per plain gravity edge between two of them, a queue of nodes to revalidate and a tree of
// candidate falls. The kernel rebinds it at every turn start and frame change, asks it for a
// full scan with the field's, and runs its pass at the end of each of the field's own.

#include <cstdint>
#include <vector>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/subchip/SubcellFlowQueue.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "utils/RBTree.h"

namespace match3 {

class Field;
class SubchipCell;
class SubchipEdge;

class SubchipFlowController {
public:
    // The candidate order: larger outgoing velocity, smaller block time, larger edge type
    // order, smaller priority, then the source and the target cells by the field's order.
    struct EdgeOrder {
        SubchipFlowController* owner;
        int operator()(SubchipEdge* const& a, SubchipEdge* const& b) const;
    };
    using ActiveEdgeTree = kestrel::RBTree<SubchipEdge*, bool, EdgeOrder>;

    explicit SubchipFlowController(Field& field) : field_(field) {}
    SubchipFlowController(const SubchipFlowController&) = delete;
    SubchipFlowController& operator=(const SubchipFlowController&) = delete;
    ~SubchipFlowController();

    // Rebuilds the nodes and edges for the field's current active frame. No subchip may be
    // falling then (frame changes come only when the event loop has run dry): one that is
    // raises the engine's internal error.
    void rebind();
    // Empties the queue and disposes every node.
    void reset();
    // Queues every node bound to a field cell, in frame order.
    void fullscan();
    // Takes the node's outgoing edges out of the candidate tree and queues it; nothing for
    // none or a node of a hole. Inline: the field invalidates a cell's node with the cell, and
    // until a node takes a subchip this only lists it (see enqueue).
    void invalidateCell(SubchipCell* cell) {
        if (!cell || !cell->fieldCell)
            return;
        if (anySubchip_ || !queue_.isEmpty()) {
            invalidateQueued(*cell);
            return;
        }
        list(*cell);
    }
    bool hasInvalidatedCells() const { return !queue_.isEmpty() || listedCount_ != 0; }
    // Holds the node for the time (from now); a later release tick replaces an earlier one.
    void lockCell(SubchipCell& cell, int32_t time);
    void unlockCell(SubchipCell& cell);
    // The solver: validates the queued nodes and lets the best candidate fall until none is
    // left, then touches the cells around every node it validated. Inline: most passes find
    // nothing listed or queued, validate nothing, meet a tree and a list of used edges that
    // every pass leaves empty and touch no cell. The reset of the touch marks they leave out
    // then finds no cell holding the field's mark: the field reset them just before the pass,
    // and only passes touch.
    void fall() {
        if (!hasInvalidatedCells())
            return;
        // Until a node takes a subchip every node's reach stays none (see anySubchip_).
        if (anySubchip_)
            runPass();
        else
            touchPendingInTopoOrder();
    }

    // A node took a subchip (SubchipCell::setIncoming).
    void noteSubchip();
    // The field is about to number its cells again (Field::toposort).
    void beforeRenumbering() { queuePending(); }

    int32_t compareEdges(SubchipEdge* a, SubchipEdge* b);
    Field& field() const { return field_; }
    // The nodes of the frame in row-major order, holes included.
    const std::vector<SubchipCell*>& cells() const { return cells_; }
    int32_t baseRow() const { return baseRow_; }
    int32_t baseColumn() const { return baseColumn_; }
    int32_t rows() const { return rows_; }
    int32_t columns() const { return columns_; }

private:
    // fall with a node queued after a node took a subchip.
    void runPass();
    void validateCell(SubchipCell& cell);
    bool isReadyToFall(const SubchipEdge& edge);
    bool crossesPlate(const SubchipEdge& edge);
    void addEdge(SubchipEdge& edge);
    void fallOnEdge(SubchipEdge& edge);
    void touch(SubchipCell& cell);
    void enqueue(SubchipCell& cell);
    // Lists the node once, by its field cell's number; its queueIndex is its place in the
    // order the nodes came. A node whose number is held already, or that has none, goes to the
    // heap with every listed one (queueListedWith).
    void list(SubchipCell& cell) {
        if (cell.queueIndex >= 0)
            return;
        const int32_t number = cell.fieldCell->topoOrder;
        if (number < 0 || !listed_.add(static_cast<size_t>(number), &cell)) {
            queueListedWith(cell);
            return;
        }
        cell.queueIndex = listedCount_++;
    }
    // The listed nodes, then the node, go into the heap: what their adds would have made.
    void queueListedWith(SubchipCell& cell);
    // invalidateCell while the heap takes the nodes.
    void invalidateQueued(SubchipCell& cell);
    // Empties the list.
    void clearPending();
    void clearQueue();
    void queuePending();
    void touchPendingInTopoOrder();
    // touchPendingInTopoOrder through the heap's order, or with a magnet or receiver cover.
    // Out of line, so that the other case goes straight to the field's touches.
    [[gnu::noinline]] void touchQueuedInTopoOrder();

    Field& field_;
    int32_t baseRow_ = 0;
    int32_t baseColumn_ = 0;
    int32_t rows_ = 0;
    int32_t columns_ = 0;
    std::vector<SubchipCell*> cells_;
    ActiveEdgeTree activeEdges_{EdgeOrder{this}};
    SubcellFlowQueue queue_;
    // While no node took a subchip and the heap is empty, the queued nodes by their field cells'
    // topological numbers, no two sharing one, and how many there are: the pass alone orders
    // them (touchPendingInTopoOrder). A number read at the listing is the one the pass would
    // read: the field renumbers only after beforeRenumbering emptied the list.
    SubcellNumberSet listed_;
    int32_t listedCount_ = 0;
    // The listed nodes in the order they came, while they go into the heap (queuePending).
    std::vector<SubchipCell*> arrivals_;
    std::vector<SubchipCell*> touched_;
    std::vector<SubchipEdge*> usedEdges_;
    // The gravity edges' revision at the last rebind, and whether the nodes' edges were found
    // matching the gravity edges then.
    uint64_t edgesRevision_ = 0;
    bool edgesMatched_ = false;
    // Whether a node took a subchip since the last rebind. Until one does, every node's reach
    // stays none (a rebind sets it so, and only a node with a subchip reaches, or one fed by a
    // node that reaches).
    bool anySubchip_ = false;
};

}  // namespace match3
