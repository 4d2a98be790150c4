#pragma once
// Holds a running tree on behalf of the list that runs it, and is the owner's handle on that
// animation: a delay can go in front of the tree, another node behind it, and the completion
// function learns of the end. The list counts the wrap once, from the moment it accepts it;
// the completion runs when the list drops the wrap, after which the tree is released. Every
// running effect has a wrap, so wraps come from a free list.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "fx/combinators/FX.h"

namespace kestrel {

class FXList;
template <class T>
class FreeList;

class FXWrap final : public FX {
public:
    using Completion = std::function<void(FXWrap* wrap)>;

    // Counts fx.
    static FXWrap* Make(FXList& list, FX* fx);

    // Puts a wait of delay seconds in front of the held tree; not started (it needs no start).
    FXWrap* delay(double delay);
    // Puts tail (a node) behind the held tree; not started.
    FXWrap* append(FX* tail);

    FX* advance(FXRunContext& ctx, double dt) override;
    // Finish and interrupt reach the held tree, which stays held until the wrap is released.
    void finish(FXRunContext& ctx) override;
    void interrupt(FXRunContext& ctx) override;
    // Raises "can't clone wrap".
    FX* clone() override;
    void start(FXRunContext& ctx) override;

    void finishInList();
    void interruptInList();
    // Replaces an earlier completion function.
    void setCompletionCallback(Completion fn) { completion_ = std::move(fn); }

    FX* fx() const { return fx_; }
    FXList& list() const { return *list_; }

protected:
    // Calls the completion, if any, then releases the tree.
    void dispose() override;
    void reclaim() override;

private:
    friend class FXList;
    friend class FreeList<FXWrap>;
    FXWrap() = default;

    FX* fx_ = nullptr;
    FXList* list_ = nullptr;
    Completion completion_;
    // The list's own bookkeeping: where it keeps the wrap, whether the wrap is being advanced,
    // and the end (finish or interrupt) asked for meanwhile, carried out once the advance is over.
    enum class End : uint8_t { None, Finish, Interrupt };
    size_t slot_ = 0;
    bool advancing_ = false;
    End pendingEnd_ = End::None;
};

}  // namespace kestrel
