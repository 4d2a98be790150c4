/*
 * Checks the queue that hands out cells by topoOrder, highest number first despite the name
 * removeMin, and the edges that link cells. A cell carries its own queue state in queueIndex and
 * queueNext, which must be back at -1 and null once it leaves, whether by a pop or a clear. Each
 * test sets topoOrder before adding a cell. The EngineCellSet makes the cells and is declared
 * ahead of the queue, so it outlives it.
 */
#include "match3/engine/field/CellFlowQueue.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/EngineCellSet.h"
#include "match3/level/Side.h"

using namespace match3;

namespace {

TEST(CellFlowQueueTest, UpstreamCellsComeOutFirstAndEachCellOnce) {
    EngineCellSet cells;
    const int32_t topo[] = {4, 9, 1, 7, 3, 8, 2, 6, 5, 0};
    std::vector<EngineCell*> made;
    for (int32_t i = 0; i < 10; ++i) {
        made.push_back(cells.makeCell(0, i));
        made.back()->topoOrder = topo[i];
    }
    CellFlowQueue queue;
    for (EngineCell* c : made)
        queue.add(c);
    // Both cells are already queued, so these adds must change nothing: ten numbers come out
    // below, not twelve.
    queue.add(made[1]);
    queue.add(made[3]);
    std::vector<int32_t> out;
    while (EngineCell* c = queue.removeMin()) {
        EXPECT_EQ(c->queueIndex, -1);
        out.push_back(c->topoOrder);
    }
    EXPECT_EQ(out, (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    queue.add(made[0]);
    queue.add(made[1]);
    queue.clear();
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(made[0]->queueIndex, -1);
    EXPECT_EQ(made[1]->queueIndex, -1);
}

TEST(CellFlowQueueTest, CellsSharingANumberAllComeOutAndAClearReleasesThem) {
    EngineCellSet cells;
    EngineCell* a = cells.makeCell(0, 0);
    EngineCell* b = cells.makeCell(0, 1);
    EngineCell* c = cells.makeCell(0, 2);
    // A number far past the others makes the queue grow by more than one group of words.
    EngineCell* far = cells.makeCell(0, 3);
    // Two cells under one number must both be kept. Their order between themselves is left open,
    // so either one may come out first.
    a->topoOrder = b->topoOrder = 70;
    c->topoOrder = 3;
    far->topoOrder = 5000;
    CellFlowQueue queue;
    queue.add(c);
    queue.add(a);
    queue.add(b);
    queue.add(far);
    EXPECT_EQ(queue.removeMin(), far);
    const EngineCell* first = queue.removeMin();
    const EngineCell* second = queue.removeMin();
    EXPECT_TRUE((first == a && second == b) || (first == b && second == a));
    EXPECT_EQ(queue.removeMin(), c);
    EXPECT_EQ(queue.removeMin(), nullptr);
    // Refills the queue with a shared number and a distant one, so that clear has to unlink both
    // kinds.
    queue.add(a);
    queue.add(b);
    queue.add(far);
    queue.clear();
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.removeMin(), nullptr);
    for (const EngineCell* cell : {a, b, far}) {
        EXPECT_EQ(cell->queueIndex, -1);
        EXPECT_EQ(cell->queueNext, nullptr);
    }
    // A low number after the clear shows that nothing of 70 or 5000 was left behind to come out
    // ahead of it.
    queue.add(c);
    EXPECT_EQ(queue.removeMin(), c);
}

// Adds between pops, into words that hold bits and words emptied, above and below the highest
// group the pops have reached: every pop is the highest number queued at that moment.
TEST(CellFlowQueueTest, AddsBetweenPopsComeOutHighestFirst) {
    EngineCellSet cells;
    std::vector<EngineCell*> made;
    // The calls below use positions in this list: 0 is number 3, 2 is 5000 and 7 is 4095.
    for (const int32_t number : {3, 4, 5000, 5001, 5002, 63, 64, 4095}) {
        made.push_back(cells.makeCell(0, static_cast<int32_t>(made.size())));
        made.back()->topoOrder = number;
    }
    CellFlowQueue queue;
    const auto add = [&](std::initializer_list<size_t> which) {
        for (const size_t i : which)
            queue.add(made[i]);
    };
    const auto pop = [&] {
        const EngineCell* cell = queue.removeMin();
        // An empty queue gives -1, which no cell here has as its number.
        return cell ? cell->topoOrder : -1;
    };
    add({0, 1, 2});
    EXPECT_EQ(pop(), 5000);
    EXPECT_EQ(pop(), 4);
    add({3, 4, 5});
    EXPECT_EQ(pop(), 5002);
    add({6});
    EXPECT_EQ(pop(), 5001);
    // Number 5000 was popped earlier and goes in again, so a cell can be queued anew once it is
    // out.
    add({7, 2});
    EXPECT_EQ(pop(), 5000);
    EXPECT_EQ(pop(), 4095);
    EXPECT_EQ(pop(), 64);
    add({1});
    EXPECT_EQ(pop(), 63);
    EXPECT_EQ(pop(), 4);
    EXPECT_EQ(pop(), 3);
    EXPECT_EQ(pop(), -1);
    EXPECT_TRUE(queue.isEmpty());
}

TEST(CellEdgeTest, EdgesLinkInCreationOrderAndLeaveBothLists) {
    EngineCellSet cells;
    EngineCell* a = cells.makeCell(0, 0);
    EngineCell* b = cells.makeCell(1, 0);
    EngineCell* c = cells.makeCell(1, 1);
    CellEdge* ab = CellEdge::Make(a, b, CellEdgeType::Strong, &Side::Bottom, &Side::Top);
    CellEdge* ac = CellEdge::Make(a, c, CellEdgeType::Weak, &Side::RightBottom, &Side::LeftTop);
    // A generator edge has no source cell, so it joins only the ingoing list of b.
    CellEdge* gen = CellEdge::Make(nullptr, b, CellEdgeType::Generator, &Side::Top, &Side::Top);
    EXPECT_EQ(ab->order, 20);
    EXPECT_EQ(ac->order, 10);
    EXPECT_EQ(gen->order, 30);
    // The edge sits in two lists but has one reference, so the lists do not each hold their own.
    EXPECT_EQ(ab->refs(), 1);
    // The lists follow creation and not the order value: ab (20) stands before ac (10).
    EXPECT_EQ(a->outgoingFirst, ab);
    EXPECT_EQ(a->outgoingLast, ac);
    EXPECT_EQ(b->ingoingFirst, ab);
    EXPECT_EQ(b->ingoingLast, gen);
    // Takes the edge out of both lists at once, so its neighbours ac and gen become the first in
    // theirs.
    ab->extract();
    EXPECT_EQ(a->outgoingFirst, ac);
    EXPECT_EQ(ac->prevOutgoing, nullptr);
    EXPECT_EQ(b->ingoingFirst, gen);
    EXPECT_EQ(CellEdgeType::Find("strong"), &CellEdgeType::Strong);
    EXPECT_EQ(CellEdgeType::Find("derived"), nullptr);
    cells.reset();  // the cells release their remaining edges
}

}  // namespace
