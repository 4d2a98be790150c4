#include "display/tree/UIElement.h"

#include "error/Error.h"

namespace kestrel {

UIElement::UIElement(DisplayObject* displayObject, StateCallback stateCallback)
    : node_(displayObject), callback_(std::move(stateCallback)) {
    if (!node_ || !callback_)
        throw Error("UIElement needs a display object and a state callback");
    updateState();
}

void UIElement::enableState(const std::string& name) {
    if (states_.insert(name).second)
        updateState();
}

void UIElement::disableState(const std::string& name) {
    if (states_.erase(name) != 0)
        updateState();
}

}  // namespace kestrel
