#pragma once
// Named interaction states bound to a node; the callback restyles the node whenever the set
// changes. Any name is accepted besides the four common ones.

#include <functional>
#include <set>
#include <string>

#include "display/tree/DisplayObject.h"

namespace kestrel {

class UIElement {
public:
    static constexpr const char* STATE_DISABLED = "disabled";
    static constexpr const char* STATE_ACTIVE = "active";
    static constexpr const char* STATE_HOVER = "hover";
    static constexpr const char* STATE_SELECTED = "selected";

    using StateCallback = std::function<void(UIElement&, DisplayObject&)>;

    // Calls the callback once; refuses a missing node or callback.
    UIElement(DisplayObject* displayObject, StateCallback stateCallback);

    void enableState(const std::string& name);
    void disableState(const std::string& name);
    bool hasState(const std::string& name) const { return states_.count(name) != 0; }
    DisplayObject* displayObject() const { return node_.get(); }

protected:
    void updateState() { callback_(*this, *node_); }

private:
    DisplayObjectRef node_;
    StateCallback callback_;
    std::set<std::string> states_;
};

}  // namespace kestrel
