#include "fx/FXCounted.h"

#include "error/Error.h"

namespace kestrel {

void FXCounted::decRef() {
    if (--refs_ > 0)
        return;
    if (refs_ < 0) [[unlikely]]
        throw Error("double free");
    die();
}

void FXCounted::removeHandle(uint32_t madeAt) {
    if (handles_ <= 0) [[unlikely]]
        throw Error("double free of a Lua handle");
    --handles_;
    if (madeAt == generation_ && --liveHandles_ == 0 && alive_ && refs_ == 0) {
        die();
        return;
    }
    if (handles_ == 0 && !alive_)
        reclaim();
}

void FXCounted::die() {
    alive_ = false;
    ++generation_;
    liveHandles_ = 0;
    dispose();
    if (handles_ == 0 && !alive_)
        reclaim();
}

}  // namespace kestrel
