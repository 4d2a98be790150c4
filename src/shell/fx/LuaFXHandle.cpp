/*
 * Ties script values to animation objects that may be disposed or reused behind them. A map from
 * object to weak handle lets repeated pushes find the handle in use, and the generation noted at
 * construction shows later whether the object is still the one it was made for. A counted handle
 * registers with its object when made and signs off when destroyed.
 */
#include "shell/fx/LuaFXHandle.h"

#include <unordered_map>

#include "log/Logger.h"
#include "lua/LuaState.h"

namespace kestrel {

namespace {

// Never destroyed: a handle released during the program's exit may still look itself up.
std::unordered_map<const FXCounted*, std::weak_ptr<LuaFXHandle>>& Handles() {
    static auto* handles = new std::unordered_map<const FXCounted*, std::weak_ptr<LuaFXHandle>>();
    return *handles;
}

}  // namespace

std::shared_ptr<LuaFXHandle> LuaFXHandle::Of(FXCounted* object, const char* typeName,
                                             bool permanent) {
    std::weak_ptr<LuaFXHandle>& slot = Handles()[object];
    std::shared_ptr<LuaFXHandle> handle = slot.lock();
    // The type name and permanence passed in take effect just when a handle is made; a live one is
    // returned as it is.
    if (!handle || !handle->live()) {
        handle = std::make_shared<LuaFXHandle>(object, typeName, permanent);
        slot = handle;
    }
    return handle;
}

LuaFXHandle::LuaFXHandle(FXCounted* object, std::string typeName, bool permanent)
    : object_(object),
      generation_(object->generation()),
      typeName_(std::move(typeName)),
      permanent_(permanent) {
    if (!permanent_)
        object_->addHandle();
}

LuaFXHandle::~LuaFXHandle() {
    auto found = Handles().find(object_);
    // The slot may already hold a handle of a later generation, which must stay, so it is erased
    // just when its handle is gone.
    if (found != Handles().end() && found->second.expired())
        Handles().erase(found);
    if (permanent_)
        return;
    // The last handle of an object no holder counts disposes it; what its dispose raises must
    // not leave a destructor.
    try {
        // The object may have moved on to a later generation, so the one this handle was counted
        // in goes along.
        object_->removeHandle(generation_);
    } catch (const std::exception& e) {
        Log.error("fx", "Releasing a Lua handle of $(type) failed: $(error)",
                  Record{{"type", typeName_}, {"error", std::string(e.what())}});
    }
}

std::string LuaFXHandle::shortName() const {
    const size_t colon = typeName_.rfind(':');
    return colon == std::string::npos ? typeName_ : typeName_.substr(colon + 1);
}

FXCounted* LuaFXHandle::live() const {
    return permanent_ || object_->generation() == generation_ ? object_ : nullptr;
}

FXCounted* LuaFXHandle::checked(LuaState& lua) const {
    FXCounted* object = live();
    if (!object)
        lua.error(shortName() + " is disposed");
    return object;
}

}  // namespace kestrel
