#pragma once
// The engine's priority queue of timed events, ordered by tick, then layer, then insertion
// number. The insertion number restarts with every fresh turn (initialize) and runs on
// otherwise, through moves made mid-cascade and through clear, so the order is total and
// reproducible.
//
// The events wait in buckets, one per tick and layer, each in insertion order: the buckets of a
// turn are few and lie close to the earliest, so taking the first event and queueing one cost a
// few steps, where a binary heap of every event sifts through its levels. Any structure that
// hands out the minimum of a total order hands out the same events in the same order.
//
// The array of a binary min-heap is still what the queue shows and what clear releases from
// its end: the queue keeps the adds and removals since it was last empty and replays them onto
// a heap when the array is asked for, so that the array is the one a heap given the same adds
// and removals would hold.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace match3 {

class Event;
class EventNode;
class Match3Engine;

class EventQueue {
public:
    EventQueue() = default;
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Raises "queue is not emptied before initialization" when nodes remain; else restarts
    // the insertion counter at 0.
    void initialize();
    void add(EventNode* node);
    // Queues the event at the tick through a node from the pool (as EventNode::Make then add).
    void add(int32_t timestamp, Event* event);
    EventNode* getMin() const { return buckets_.empty() ? nullptr : buckets_.back().first; }
    // Removes and returns the first node; nullptr when empty.
    EventNode* removeMin();
    // Removes the first node of a queue that is not empty and hands over its event with the
    // queue's reference; the node goes back to its pool (as removeMin, takeEvent and dispose).
    Event* takeMin();
    // Takes the node out from any position.
    void remove(EventNode* node);
    bool isEmpty() const { return buckets_.empty(); }
    // The nodes in the array of the binary heap that the same adds and removals would have
    // built (the root at 0, the children of i at 2i + 1 and 2i + 2); each node's queueIndex is
    // its place there. Valid until the queue changes.
    const std::vector<EventNode*>& getEventsUnordered();
    // Whether any queued event keeps the turn alive; scans the events without ordering them.
    bool hasSimulationEvents() const;
    // Releases every queued event and node, from the end of the heap's array; the insertion
    // counter runs on.
    void clear();
    // As clear, but each event is told onDropped first, so it releases what it holds. Events
    // that a dropped event cancels on the way leave the queue as usual.
    void drop(Match3Engine& engine);
    int32_t order() const { return order_; }

private:
    // The queued events of one tick and layer, linked through their nodes in insertion order.
    struct Bucket {
        uint64_t tickAndLayer;
        EventNode* first;
        EventNode* last;
    };
    enum class Step : uint8_t { Add, RemoveRoot, Remove };
    // One add or removal as the heap saw it. An add keeps the node's keys of that time (a node
    // that left goes back to its pool and may come back with other keys); a removal from the
    // middle names the add of its node by number, so that a replay reads no node.
    struct HeapStep {
        uint64_t tickAndLayer;
        EventNode* node;
        int32_t queueOrder;
        int32_t added;
        Step step;
    };

    void release(Match3Engine* engine);
    // Files the node in its bucket and notes the add.
    void push(EventNode* node);
    // Takes the first node out of its bucket and notes the root's removal.
    EventNode* popFirst();
    // Grows the steps' array, or lays the queue out when it keeps too many steps.
    void makeRoomForStep();
    void growSteps();
    // The bucket of the tick and layer, made in its place when there is none.
    Bucket& bucketFor(uint64_t tickAndLayer);
    [[gnu::noinline]] Bucket& insertBucket(size_t place, uint64_t tickAndLayer);
    // The number of buckets before the end that are not earlier than the tick and layer.
    size_t bucketPlace(uint64_t tickAndLayer, size_t end) const;
    // Takes the node out of the bucket at the place, and the bucket out when it empties.
    void unlink(EventNode* node, size_t place);
    // Notes a removal, or forgets every step once the queue is empty (the heap is then empty
    // whatever came before).
    void noteRemoval(Step step, int32_t added);
    // Replays the steps onto a heap into events_, and keeps them as the adds of its array in
    // order, which rebuild the same array (each node comes after its parent and stays put).
    void layOut();
    static bool Before(const HeapStep& a, const HeapStep& b);
    // The binary heap's own steps on heap_, as a plain heap sifting by swaps takes them; the
    // place of each add's entry is kept by its number.
    void heapAdd(HeapStep entry, int32_t number);
    void heapRemoveRoot();
    void heapLiftToRoot(size_t index);
    void heapSiftUp(HeapStep entry, size_t index, size_t top);
    void heapSiftDown(size_t index);
    void heapPlace(const HeapStep& entry, size_t index);

    int32_t order_ = 0;
    // Latest first, so that the earliest bucket is taken from the end.
    std::vector<Bucket> buckets_;
    // The adds and removals since the queue was last empty or laid out: the first stepCount_
    // of the array, which only grows.
    std::vector<HeapStep> steps_;
    size_t stepCount_ = 0;
    bool laidOut_ = true;
    // The replay's heap and the places of the adds' entries in it.
    std::vector<HeapStep> heap_;
    std::vector<int32_t> places_;
    std::vector<EventNode*> events_;
};

}  // namespace match3
