/*
 * Suspends a coroutine on a promise whose work has not begun yet. WaitFor wraps the start function
 * in a resumer, and attaching that resumer runs it and passes the waiting on to a
 * PromiseLuaResumer.
 */
#include "shell/modules/LuaWait.h"

#include "error/Error.h"
#include "lua/LuaResumer.h"

namespace kestrel::luamodule {
namespace {

// Starts the work when the coroutine attaches it, which happens only after every check that
// could refuse the wait.
class StartingResumer final : public ILuaResumer {
public:
    explicit StartingResumer(std::function<PromisePtr()> start) : start_(std::move(start)) {}

    void attach(LuaState& lua) override {
        // A moved-from std::function has an unspecified state, so start_ is cleared explicitly; a
        // second attach then finds it empty and throws instead of starting the work twice.
        std::function<PromisePtr()> start = std::move(start_);
        start_ = nullptr;
        if (!start)
            throw Error("resumer already attached");
        waiting_ = PromiseLuaResumer::Make(start());
        waiting_->attach(lua);
    }
    void detach() override {
        // Before attach, or when the start function threw, there is no inner resumer to detach.
        if (waiting_)
            waiting_->detach();
    }
    std::string describe() const override { return "promise"; }

private:
    std::function<PromisePtr()> start_;
    std::shared_ptr<PromiseLuaResumer> waiting_;
};

}  // namespace

int WaitFor(LuaState& lua, const std::string& function, std::function<PromisePtr()> start) {
    // Checked here so that the message can name the called function.
    if (lua.isMain())
        lua.error(function + " waits for its result: call it from a coroutine");
    return lua.yieldWithResumer(std::make_shared<StartingResumer>(std::move(start)));
}

}  // namespace kestrel::luamodule
