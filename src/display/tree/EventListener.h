#pragma once
// A listener of user-interface events on a display object. A listener is known by its identity:
// registering the same listener again for a type only changes its capture flag, and removal
// names it again. Shared, so that a dispatch that collected a listener can still call it after
// its node dropped it.

#include <functional>
#include <memory>
#include <utility>

namespace kestrel {

class UIEvent;

class EventListener {
public:
    explicit EventListener(std::function<void(UIEvent&)> fn) : fn_(std::move(fn)) {}
    static std::shared_ptr<EventListener> Make(std::function<void(UIEvent&)> fn) {
        return std::make_shared<EventListener>(std::move(fn));
    }

    void operator()(UIEvent& event) const { fn_(event); }

private:
    std::function<void(UIEvent&)> fn_;
};

using EventListenerPtr = std::shared_ptr<EventListener>;

}  // namespace kestrel
