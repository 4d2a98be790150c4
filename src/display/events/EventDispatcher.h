#pragma once
// Delivers one user-interface event to the listeners of the display tree: it collects them
// first (capture phase from the topmost ancestor down to the target, then bubble phase back
// up; an event that does not chain reaches the target's bubble listeners alone), so the set
// is fixed before the first call, then calls them in order until the event is canceled, and
// last runs the callbacks scheduled during the delivery, the most recent first.
//
// Collected nodes are held by counted references, so a node disposed by a listener stays
// readable as the current target of the listeners still to come.
//
// Scheduled callbacks live on one class-wide stack; each dispatch runs those pushed since its
// own start, so nested dispatches with different dispatchers each run their own. A callback
// scheduled while no dispatch runs would never run: it is dropped with a warning. When a
// listener raises, the callbacks scheduled during that dispatch are dropped with its collected
// lists and the error goes on to the caller.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "display/tree/EventListener.h"

namespace kestrel {

template <class T>
class FreeList;
class UIEvent;

class EventDispatcher {
public:
    // A dispatcher from the class-wide pool, or a new one; dispose gives it back.
    static EventDispatcher* Take();
    void dispose();

    static void Schedule(std::function<void()> callback);
    // Callbacks on the stack now (those of dispatches under way).
    static size_t ScheduledCount();

    // Raises when this dispatcher is already dispatching.
    void dispatch(UIEvent& event, DisplayObject* root);
    // Called back by DisplayObject::triggerEvent while listeners are collected.
    void dispatchListener(const EventListenerPtr& listener);

    bool dispatching() const { return dispatching_; }

private:
    friend class FreeList<EventDispatcher>;
    EventDispatcher() = default;

    void collect(DisplayObject* node, const UIEvent& event, bool capture);
    void clearCollected();

    std::vector<DisplayObjectRef> nodes_;
    std::vector<EventListenerPtr> listeners_;
    std::vector<uint8_t> captures_;
    std::vector<DisplayObject*> path_;
    DisplayObject* collecting_ = nullptr;
    bool collectingCapture_ = false;
    bool dispatching_ = false;
};

// Gives a taken dispatcher back on scope exit, also when a listener raises.
struct EventDispatcherRelease {
    void operator()(EventDispatcher* dispatcher) const { dispatcher->dispose(); }
};
using EventDispatcherPtr = std::unique_ptr<EventDispatcher, EventDispatcherRelease>;

}  // namespace kestrel
