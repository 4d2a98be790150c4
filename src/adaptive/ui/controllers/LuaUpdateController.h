#pragma once
// Calls the script's function (without arguments) at every frame update of its target's
// subtree, through a tick watcher added as the target's last child: not while the target or
// a node above it is hidden, and never after dispose, which takes the watcher out and leaves
// the target as it was.

#include "adaptive/ui/controllers/LuaController.h"
#include "adaptive/ui/controllers/TickWatcher.h"

namespace kestrel {

class LuaUpdateController final : public LuaController {
public:
    LuaUpdateController(DisplayObject* target, std::shared_ptr<LuaReference> function);
    ~LuaUpdateController() override;

    TickWatcher* watcher() const { return watcher_.get(); }

private:
    void onDispose() override;

    DisplayRef<TickWatcher> watcher_;
};

}  // namespace kestrel
