/*
 * Runs a Lua function as a watcher and turns a change of what it read into one later run.
 * perform() puts this observer in scope, onDependency() collects what the function reads, and
 * onValueInvalidated() drops that list and queues perform() on the chain, which builds the list
 * anew.
 */
#include "shell/adaptive/ObserverController.h"

#include "lua/LuaState.h"

namespace kestrel {

std::shared_ptr<ObserverController> ObserverController::Make(std::shared_ptr<LuaReference> ref) {
    auto observer = std::make_shared<ObserverController>(std::move(ref));
    observer->perform();
    return observer;
}

ObserverController::~ObserverController() {
    unlistenAll();
}

void ObserverController::perform() {
    if (!ref_)
        return;
    // Cleared before the call, so a change that arrives while the function runs can queue another
    // run.
    scheduled_ = false;
    if (!ref_->isValid())
        return;
    // Held for the run: the function may dispose this observer.
    const std::shared_ptr<LuaReference> ref = ref_;
    RXWatcherScope scope(this);
    LuaState& lua = ref->getLua();
    ref->push(lua);
    lua.pcall(0, 0, "lua observer");
}

void ObserverController::dispose() {
    if (!ref_)
        return;
    ref_->dispose();
    ref_.reset();
}

void ObserverController::onDependency(IRXValue* value) {
    if (!ref_)
        return;
    value->listen(this);
    deps_.push_back({value, value->liveness()});
}

void ObserverController::onValueInvalidated(IRXValue*, RXChain& chain) {
    unlistenAll();
    if (scheduled_)
        return;
    scheduled_ = true;
    chain.issue([weak = weak_from_this()] {
        if (std::shared_ptr<ObserverController> observer = weak.lock())
            observer->perform();
    });
}

void ObserverController::unlistenAll() {
    // The token is tested before the raw pointer is used, because a value may have died since it
    // was read.
    for (auto it = deps_.rbegin(); it != deps_.rend(); ++it)
        if (!it->alive.expired())
            it->value->unlisten(this);
    deps_.clear();
}

}  // namespace kestrel
