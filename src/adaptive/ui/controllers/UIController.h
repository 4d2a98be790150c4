#pragma once
// The base of every controller that scripts create over display objects and dispose.

namespace kestrel {

class UIController {
public:
    virtual ~UIController() = default;
    virtual void dispose() {}

protected:
    UIController() = default;
    UIController(const UIController&) = delete;
    UIController& operator=(const UIController&) = delete;
};

}  // namespace kestrel
