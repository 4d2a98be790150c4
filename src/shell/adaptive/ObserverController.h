#pragma once
// A Lua function that runs again whenever a reactive value it read changes. Each run records
// what the function reads (one entry per read); the first change unlistens all of them and
// issues one run on the change's chain, however many of the values changed, so the function
// runs once after the whole change has propagated.
//
// Only the script's handle keeps an observer alive: the values it listens to do not own their
// listeners, and a run issued on a chain holds the observer weakly.

#include <memory>
#include <vector>

#include "adaptive/rx/RX.h"
#include "adaptive/ui/controllers/UIController.h"
#include "data/Value.h"
#include "lua/LuaReference.h"

namespace kestrel {

class ObserverController final : public UIController,
                                 public IRXWatcher,
                                 public Object,
                                 public std::enable_shared_from_this<ObserverController> {
public:
    // The observer of the function (bound to the main Lua thread), run once at once.
    static std::shared_ptr<ObserverController> Make(std::shared_ptr<LuaReference> ref);
    explicit ObserverController(std::shared_ptr<LuaReference> ref) : ref_(std::move(ref)) {}
    ~ObserverController() override;

    // Calls the function protected ("lua observer") with this observer as the current
    // watcher; nothing once disposed or once the Lua context is gone.
    void perform();
    // Releases the function; a second call does nothing. Values still listened to are let go
    // at their next change.
    void dispose() override;
    bool disposed() const { return !ref_; }

    void onDependency(IRXValue* value) override;
    void onValueInvalidated(IRXValue* value, RXChain& chain) override;

    // Values read by the runs since the last change (for inspection).
    size_t dependencyCount() const { return deps_.size(); }
    std::string className() const override { return "ObserverController"; }

private:
    struct Dependency {
        IRXValue* value;
        std::weak_ptr<const bool> alive;
    };
    void unlistenAll();

    std::shared_ptr<LuaReference> ref_;
    bool scheduled_ = false;
    std::vector<Dependency> deps_;
};

}  // namespace kestrel
