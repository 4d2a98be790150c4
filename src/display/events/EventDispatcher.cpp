/*
 * Runs a delivery in three steps inside dispatch: collect has the nodes call back
 * dispatchListener, which fills three parallel lists (node, listener, phase); a loop then calls
 * the listeners by index; last, the scheduled callbacks above the stack mark taken at the start
 * are run. The callback stack and the count of active dispatches are plain process-wide state, so
 * deliveries belong on one thread. A dispatcher counts as dispatching until its last callback has
 * returned, so neither a listener nor a callback can dispatch with it again or dispose of it.
 */
#include "display/events/EventDispatcher.h"

#include <cstddef>
#include <exception>
#include <string>
#include <utility>

#include "display/events/UIEvent.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "utils/FreeList.h"

namespace kestrel {
namespace {

std::vector<std::function<void()>>& ScheduledStack() {
    static std::vector<std::function<void()>> stack;
    return stack;
}

// Dispatches under way in the process, nested ones included.
int ActiveDispatches = 0;

// Rethrows the error to learn its type, since an exception_ptr cannot be inspected directly.
std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

EventDispatcher* EventDispatcher::Take() {
    return FreeList<EventDispatcher>::Shared().Take();
}

void EventDispatcher::dispose() {
    if (dispatching_)
        throw Error("an EventDispatcher cannot be disposed while it dispatches");
    clearCollected();
    FreeList<EventDispatcher>::Shared().Give(this);
}

void EventDispatcher::Schedule(std::function<void()> callback) {
    if (ActiveDispatches == 0) {
        Log.warning("event-dispatcher",
                    "A callback scheduled outside any event dispatch is dropped");
        return;
    }
    ScheduledStack().push_back(std::move(callback));
}

size_t EventDispatcher::ScheduledCount() {
    return ScheduledStack().size();
}

void EventDispatcher::dispatchListener(const EventListenerPtr& listener) {
    nodes_.emplace_back(collecting_);
    listeners_.push_back(listener);
    captures_.push_back(collectingCapture_ ? 1 : 0);
}

void EventDispatcher::collect(DisplayObject* node, const UIEvent& event, bool capture) {
    collecting_ = node;
    collectingCapture_ = capture;
    node->triggerEvent(*this, event.type(), capture);
    // Touch listeners hear the other event types too; the test keeps them from being collected
    // twice when the event itself is of type Touch.
    if (event.type() != UIEvent::Touch)
        node->triggerEvent(*this, UIEvent::Touch, capture);
    collecting_ = nullptr;
}

void EventDispatcher::clearCollected() {
    nodes_.clear();
    listeners_.clear();
    captures_.clear();
    path_.clear();
}

void EventDispatcher::dispatch(UIEvent& event, DisplayObject* root) {
    if (dispatching_)
        throw Error("an EventDispatcher cannot dispatch while it dispatches");
    const size_t mark = ScheduledStack().size();
    dispatching_ = true;
    ++ActiveDispatches;
    try {
        if (DisplayObject* target = event.target()) {
            if (event.chain()) {
                bool rootOnPath = false;
                for (DisplayObject* n = target; n; n = n->parent()) {
                    path_.push_back(n);
                    rootOnPath = rootOnPath || n == root;
                }
                // path_ runs from the target up: for a target C under B under A it holds C, B, A,
                // so walking it backwards captures A, B, C and walking it forwards bubbles C, B,
                // A.
                for (size_t i = path_.size(); i-- > 0;)
                    collect(path_[i], event, true);
                for (DisplayObject* n : path_)
                    collect(n, event, false);
                // A root that is not among the target's ancestors still hears the event, last and
                // in the bubble phase only.
                if (root && !rootOnPath)
                    collect(root, event, false);
            } else {
                collect(target, event, false);
            }
        }
        DisplayObject* previous = nullptr;
        for (size_t i = 0; i < listeners_.size(); ++i) {
            DisplayObject* node = nodes_[i].get();
            if (i == 0 || node != previous)
                event.enterDisplayObject(node);
            previous = node;
            event.setCapture(captures_[i] != 0);
            (*listeners_[i])(event);
            if (event.canceled())
                break;
        }
    } catch (...) {
        clearCollected();
        auto& stack = ScheduledStack();
        stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
        --ActiveDispatches;
        dispatching_ = false;
        throw;
    }
    clearCollected();
    auto& stack = ScheduledStack();
    while (stack.size() > mark) {
        // Taken off the stack before it runs, since the callback may push more and move the
        // vector's storage. With mark 2 and A, B pushed, B runs, then whatever B scheduled, then
        // A.
        std::function<void()> callback = std::move(stack.back());
        stack.pop_back();
        try {
            callback();
        } catch (...) {
            Log.error("event-dispatcher", "Error while dispatching event callback: $(err)",
                      Record{{"err", ErrorText(std::current_exception())}});
        }
    }
    --ActiveDispatches;
    dispatching_ = false;
}

}  // namespace kestrel
