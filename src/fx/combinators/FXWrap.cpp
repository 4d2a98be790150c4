/*
 * Passes the calls of a run on to the held tree and swaps the tree for whatever its advance
 * returns, so the wrap ends once that is null. The finish and interrupt of the list go through
 * list_ instead, with the wrap itself as argument.
 */
#include "fx/combinators/FXWrap.h"

#include "error/Error.h"
#include "fx/combinators/FXSeq.h"
#include "fx/combinators/FXWait.h"
#include "fx/list/FXList.h"
#include "utils/FreeList.h"

namespace kestrel {
namespace {

FreeList<FXWrap>& Pool() {
    return FreeList<FXWrap>::Immortal();
}

}  // namespace

FXWrap* FXWrap::Make(FXList& list, FX* fx) {
    FXWrap* wrap = Pool().Take();
    wrap->revive();
    wrap->fx_ = hold(fx);
    wrap->list_ = &list;
    // A wrap taken from the free list may still hold values of an earlier run, so the list's
    // bookkeeping is reset here; completion_ is emptied by dispose.
    wrap->slot_ = 0;
    wrap->advancing_ = false;
    wrap->pendingEnd_ = End::None;
    return wrap;
}

void FXWrap::reclaim() {
    Pool().Give(this);
}

FXWrap* FXWrap::delay(double delay) {
    if (fx_)
        fx_ = updatePtr(fx_, FXSeq::Make(FXWait::Make(delay), fx_));
    return this;
}

FXWrap* FXWrap::append(FX* tail) {
    if (!tail)
        throw Error("can't append to effect: no animation node given");
    if (fx_)
        fx_ = updatePtr(fx_, FXSeq::Make(fx_, tail));
    return this;
}

FX* FXWrap::advance(FXRunContext& ctx, double dt) {
    if (!fx_)
        return nullptr;
    fx_ = updatePtr(fx_, fx_->advance(ctx, dt));
    return fx_ ? this : nullptr;
}

void FXWrap::finish(FXRunContext& ctx) {
    if (fx_)
        fx_->finish(ctx);
}

void FXWrap::interrupt(FXRunContext& ctx) {
    if (fx_)
        fx_->interrupt(ctx);
}

FX* FXWrap::clone() {
    throw Error("can't clone wrap");
}

void FXWrap::start(FXRunContext& ctx) {
    if (fx_)
        fx_->start(ctx);
}

void FXWrap::finishInList() {
    list_->finish(this);
}

void FXWrap::interruptInList() {
    list_->interrupt(this);
}

void FXWrap::dispose() {
    // Moving the function out first lets the completion set another one without destroying the one
    // that is running.
    Completion completion = std::move(completion_);
    completion_ = nullptr;
    try {
        if (completion)
            completion(this);
    } catch (...) {
        // The tree is released on this path too, so a throwing completion does not leak it.
        release(fx_);
        throw;
    }
    release(fx_);
}

}  // namespace kestrel
