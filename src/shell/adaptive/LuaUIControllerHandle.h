#pragma once
// A controller as a script holds it: the handle shares the controller with whatever else
// keeps it (the module's live list for the touch controllers, nothing for an observer, which
// the handle alone keeps alive) and names the Lua type it was pushed with. Disposing through
// the handle also takes the controller off the list that kept it.

#include <functional>
#include <memory>
#include <string>

#include "data/Value.h"

namespace kestrel {

class LuaState;
class UIController;

class LuaUIControllerHandle final : public Object {
public:
    using Forget = std::function<void(UIController*)>;

    LuaUIControllerHandle(std::shared_ptr<UIController> controller, const char* typeName,
                          Forget forget = nullptr)
        : controller_(std::move(controller)), typeName_(typeName), forget_(std::move(forget)) {}

    UIController& get() const { return *controller_; }
    // Disposes the controller and lets go of it where it was kept.
    void dispose();
    std::string className() const override { return typeName_; }

    // Pushes a new handle of the controller under the type name.
    static void Push(LuaState& lua, std::shared_ptr<UIController> controller, const char* typeName,
                     Forget forget = nullptr);

private:
    std::shared_ptr<UIController> controller_;
    const char* typeName_;
    Forget forget_;
};

}  // namespace kestrel
