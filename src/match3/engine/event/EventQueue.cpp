#include "match3/engine/event/EventQueue.h"

#include <algorithm>

#include "error/Error.h"
#include "match3/engine/event/Event.h"
#include "match3/engine/event/EventNode.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// The steps kept since the queue was last empty stay below this many, beyond the queued nodes'
// own adds: a turn that never lets the queue empty lays the heap out then, which bounds the
// memory and costs what the heap's sifts would have.
constexpr size_t MaxStepsKept = size_t{1} << 18;

constexpr size_t MaxBucketsWalked = 8;

// Out of line, so that an append with room in the array saves no registers for the
// reallocation.
template <class T>
[[gnu::noinline]] void AppendGrowing(std::vector<T>& items, const T& item) {
    items.push_back(item);
}

}  // namespace

void EventQueue::initialize() {
    if (!isEmpty())
        throw kestrel::Error("queue is not emptied before initialization");
    order_ = 0;
}

void EventQueue::add(EventNode* node) {
    node->queue_ = this;
    node->queueOrder = order_++;
    push(node);
}

void EventQueue::add(int32_t timestamp, Event* event) {
    EventNode* node = kestrel::FreeList<EventNode>::Immortal().Take();
    node->bind(timestamp, event);
    node->queue_ = this;
    node->queueOrder = order_++;
    push(node);
}

void EventQueue::push(EventNode* node) {
    if (stepCount_ == steps_.size()) [[unlikely]]
        makeRoomForStep();
    HeapStep& step = steps_[stepCount_];
    step.tickAndLayer = node->tickAndLayer_;
    step.node = node;
    step.queueOrder = node->queueOrder;
    step.step = Step::Add;
    node->queueStep_ = static_cast<int32_t>(stepCount_++);
    laidOut_ = false;

    // Insertion numbers only grow, so the bucket's last node comes before the new one.
    Bucket& bucket = bucketFor(node->tickAndLayer_);
    node->prevInBucket_ = bucket.last;
    node->nextInBucket_ = nullptr;
    if (bucket.last)
        bucket.last->nextInBucket_ = node;
    else
        bucket.first = node;
    bucket.last = node;
}

void EventQueue::makeRoomForStep() {
    if (stepCount_ >= MaxStepsKept)
        layOut();
    if (stepCount_ == steps_.size())
        growSteps();
}

void EventQueue::growSteps() {
    steps_.resize(std::max<size_t>(64, 2 * steps_.size()));
}

[[gnu::always_inline]] inline EventQueue::Bucket& EventQueue::bucketFor(uint64_t tickAndLayer) {
    // Events are mostly queued a few buckets after the earliest: the search walks from there
    // and bisects what lies beyond a few steps.
    const Bucket* const buckets = buckets_.data();
    size_t place = buckets_.size();
    for (size_t steps = 0; place > 0 && buckets[place - 1].tickAndLayer < tickAndLayer; ++steps) {
        if (steps == MaxBucketsWalked) {
            place = bucketPlace(tickAndLayer, place);
            break;
        }
        --place;
    }
    if (place > 0 && buckets_[place - 1].tickAndLayer == tickAndLayer) [[likely]]
        return buckets_[place - 1];
    return insertBucket(place, tickAndLayer);
}

EventQueue::Bucket& EventQueue::insertBucket(size_t place, uint64_t tickAndLayer) {
    return *buckets_.insert(buckets_.begin() + static_cast<ptrdiff_t>(place),
                            Bucket{tickAndLayer, nullptr, nullptr});
}

size_t EventQueue::bucketPlace(uint64_t tickAndLayer, size_t end) const {
    if (end == 0)
        return 0;
    const Bucket* base = buckets_.data();
    size_t count = end;
    while (count > 1) {
        const size_t half = count / 2;
        base = base[half - 1].tickAndLayer >= tickAndLayer ? base + half : base;
        count -= half;
    }
    return static_cast<size_t>(base - buckets_.data()) + (base->tickAndLayer >= tickAndLayer);
}

EventNode* EventQueue::removeMin() {
    return isEmpty() ? nullptr : popFirst();
}

Event* EventQueue::takeMin() {
    EventNode* node = popFirst();
    // What dispose does for a node out of the queue once its event is taken; its other fields
    // are set again when the pool hands it out.
    Event* event = node->takeEvent();
    kestrel::FreeList<EventNode>::Immortal().Give(node);
    return event;
}

EventNode* EventQueue::popFirst() {
    Bucket& bucket = buckets_.back();
    EventNode* node = bucket.first;
    bucket.first = node->nextInBucket_;
    if (bucket.first)
        bucket.first->prevInBucket_ = nullptr;
    else
        buckets_.pop_back();
    node->queue_ = nullptr;
    node->queueIndex = -1;
    noteRemoval(Step::RemoveRoot, 0);
    return node;
}

void EventQueue::remove(EventNode* node) {
    if (node->queue_ != this)
        return;
    unlink(node, bucketPlace(node->tickAndLayer_, buckets_.size()) - 1);
    noteRemoval(Step::Remove, node->queueStep_);
}

void EventQueue::unlink(EventNode* node, size_t place) {
    Bucket& bucket = buckets_[place];
    (node->prevInBucket_ ? node->prevInBucket_->nextInBucket_ : bucket.first) = node->nextInBucket_;
    (node->nextInBucket_ ? node->nextInBucket_->prevInBucket_ : bucket.last) = node->prevInBucket_;
    if (!bucket.first)
        buckets_.erase(buckets_.begin() + static_cast<ptrdiff_t>(place));
    node->queue_ = nullptr;
    node->queueIndex = -1;
}

void EventQueue::noteRemoval(Step kind, int32_t added) {
    laidOut_ = false;
    if (isEmpty()) {
        stepCount_ = 0;
        return;
    }
    if (stepCount_ == steps_.size()) [[unlikely]]
        growSteps();
    HeapStep& step = steps_[stepCount_++];
    step.added = added;
    step.step = kind;
}

bool EventQueue::hasSimulationEvents() const {
    for (auto bucket = buckets_.rbegin(); bucket != buckets_.rend(); ++bucket) {
        for (const EventNode* node = bucket->first; node; node = node->nextInBucket_) {
            if (node->event() && node->event()->isSimulationEvent())
                return true;
        }
    }
    return false;
}

const std::vector<EventNode*>& EventQueue::getEventsUnordered() {
    layOut();
    return events_;
}

void EventQueue::clear() {
    release(nullptr);
}

void EventQueue::drop(Match3Engine& engine) {
    release(&engine);
}

void EventQueue::release(Match3Engine* engine) {
    while (!isEmpty()) {
        layOut();
        // The laid-out steps are the adds of the array in order, so the array's last node is
        // the last add: taking both keeps the queue laid out.
        EventNode* node = events_.back();
        events_.pop_back();
        --stepCount_;
        unlink(node, bucketPlace(node->tickAndLayer_, buckets_.size()) - 1);
        Event* event = node->event_;
        node->event_ = nullptr;
        node->dispose();
        if (!event)
            continue;
        event->node = nullptr;
        if (engine) {
            try {
                event->onDropped(*engine);
            } catch (...) {
                // The event is out of the queue either way; the rest stays queued.
                event->removeRef();
                throw;
            }
        }
        event->removeRef();
    }
    events_.clear();
    stepCount_ = 0;
    laidOut_ = true;
}

void EventQueue::layOut() {
    if (laidOut_)
        return;
    heap_.clear();
    places_.resize(stepCount_);
    for (size_t number = 0; number < stepCount_; ++number) {
        const HeapStep& step = steps_[number];
        switch (step.step) {
            case Step::Add:
                heapAdd(step, static_cast<int32_t>(number));
                break;
            case Step::Remove:
                heapLiftToRoot(static_cast<size_t>(places_[static_cast<size_t>(step.added)]));
                heapRemoveRoot();
                break;
            case Step::RemoveRoot:
                heapRemoveRoot();
                break;
        }
    }
    events_.clear();
    for (size_t index = 0; index < heap_.size(); ++index) {
        EventNode* node = heap_[index].node;
        node->queueIndex = static_cast<int32_t>(index);
        node->queueStep_ = static_cast<int32_t>(index);
        events_.push_back(node);
        steps_[index] = heap_[index];
    }
    stepCount_ = heap_.size();
    laidOut_ = true;
}

bool EventQueue::Before(const HeapStep& a, const HeapStep& b) {
    if (a.tickAndLayer != b.tickAndLayer)
        return a.tickAndLayer < b.tickAndLayer;
    return a.queueOrder < b.queueOrder;
}

void EventQueue::heapAdd(HeapStep entry, int32_t number) {
    entry.added = number;
    heap_.push_back(entry);
    heapSiftUp(entry, heap_.size() - 1, 0);
}

void EventQueue::heapRemoveRoot() {
    const HeapStep last = heap_.back();
    heap_.pop_back();
    if (!heap_.empty()) {
        heapPlace(last, 0);
        heapSiftDown(0);
    }
}

void EventQueue::heapLiftToRoot(size_t index) {
    // As if the entry came before every other one.
    const HeapStep entry = heap_[index];
    while (index > 0) {
        const size_t parent = (index - 1) / 2;
        heapPlace(heap_[parent], index);
        index = parent;
    }
    heapPlace(entry, index);
}

void EventQueue::heapSiftUp(const HeapStep entry, size_t index, size_t top) {
    while (index > top) {
        const size_t parent = (index - 1) / 2;
        if (!Before(entry, heap_[parent]))
            break;
        heapPlace(heap_[parent], index);
        index = parent;
    }
    heapPlace(entry, index);
}

void EventQueue::heapSiftDown(size_t index) {
    // The entry stays out of the array until its place is found. The earlier children move up
    // into the hole all the way to a leaf, then the ones the entry comes before move back down:
    // the keys along that path grow and are all different, so the entry lands where sifting it
    // down step by step would leave it.
    const size_t n = heap_.size();
    const HeapStep entry = heap_[index];
    const size_t top = index;
    for (;;) {
        size_t next = 2 * index + 1;
        if (next >= n)
            break;
        if (next + 1 < n && Before(heap_[next + 1], heap_[next]))
            ++next;
        heapPlace(heap_[next], index);
        index = next;
    }
    heapSiftUp(entry, index, top);
}

void EventQueue::heapPlace(const HeapStep& entry, size_t index) {
    places_[static_cast<size_t>(entry.added)] = static_cast<int32_t>(index);
    heap_[index] = entry;
}

}  // namespace match3
