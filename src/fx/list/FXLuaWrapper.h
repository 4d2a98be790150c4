#pragma once
// The scripts' handle on one running animation: it finishes or interrupts the wrap through its
// list and calls a Lua completion callback once the wrap has completed. Wrappers are pooled;
// one returns to the pool when its wrap has completed and Lua no longer refers to it.
//
// The Lua module decides how a wrapper becomes a Lua handle (PushHandle) and calls dispose
// once Lua has collected the last handle to it. A handle passed to the completion callback
// counts like the one the script received.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace kestrel {

class FXWrap;
class LuaReference;
class LuaState;

class FXLuaWrapper {
public:
    // The pool holds fewer than this many wrappers: reaching it cuts the pool to PoolKept.
    static constexpr size_t PoolLimit = 1024;
    static constexpr size_t PoolKept = 512;

    using HandlePusher = std::function<void(LuaState& lua, FXLuaWrapper& wrapper)>;
    // Pushes the wrapper as a Lua handle; without it the callback receives nil.
    static HandlePusher PushHandle;

    // A wrapper for the wrap; its completion function becomes the wrapper's (replacing one set
    // before).
    static FXLuaWrapper* Make(FXWrap* fx);
    static size_t pooled() { return Pool().size(); }

    ~FXLuaWrapper();

    // Nothing once the wrap has completed.
    void finish();
    void interrupt();
    // A callback set before is called now and dropped; ref is called at once when the wrap
    // has completed already.
    void setCallback(std::shared_ptr<LuaReference> ref);
    // Lua has collected the last handle; raises "double free" when no handle was left. The
    // wrapper may be back in the pool, or gone, afterwards.
    void dispose();

    FXWrap* fx() const { return fx_; }
    bool referenced() const { return referenced_; }

private:
    FXLuaWrapper() = default;

    static std::vector<std::unique_ptr<FXLuaWrapper>>& Pool();

    void onCompleted(FXWrap* wrap);
    void callCallback();
    // Back to the pool once the wrap has completed and Lua holds no handle; may destroy this.
    void poolCheck();

    FXWrap* fx_ = nullptr;  // null once the wrap has completed
    bool referenced_ = false;
    std::shared_ptr<LuaReference> callback_;
};

}  // namespace kestrel
