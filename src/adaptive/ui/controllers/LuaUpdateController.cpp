#include "adaptive/ui/controllers/LuaUpdateController.h"

namespace kestrel {

LuaUpdateController::LuaUpdateController(DisplayObject* target,
                                         std::shared_ptr<LuaReference> function)
    : LuaController(target, std::move(function)) {
    watcher_ = DisplayObject::Make<TickWatcher>([this](double) { call(nullptr, "tick callback"); },
                                                [this] { watcher_.reset(); });
    target->appendChild(watcher_.get());
}

LuaUpdateController::~LuaUpdateController() {
    onDispose();
}

void LuaUpdateController::onDispose() {
    TickWatcher::Drop(watcher_);
}

}  // namespace kestrel
