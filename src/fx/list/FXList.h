#pragma once
// The running animations of one owner (a widget, the match field, ...). run puts a tree into
// a wrap, starts it and keeps it; update advances every wrap by the owner's frame time until
// its tree ends, then drops it, which runs its completion. Wraps advance in the order they
// were run; wraps run during a pass (from a completion or a callback inside a tree) are
// advanced in that same pass by its full dt.
//
// Completions may run new animations and may finish or interrupt everything at any time;
// finishing or interrupting a single wrap is refused while a pass runs. A wrap that is asked to
// end by a callback inside its own tree is ended once its advance is over, so that no node is
// finished or freed while it runs; advancing a wrap inside its own advance is refused.

#include <cstddef>
#include <vector>

#include "fx/combinators/FXRunContext.h"

namespace kestrel {

class FX;
class FXWrap;
class LuaState;

class FXList {
public:
    // Lua callbacks inside the trees run on lua (may be null for a list without Lua).
    explicit FXList(LuaState* lua = nullptr);
    // Releases the wraps still held; their completions run.
    ~FXList();
    FXList(const FXList&) = delete;
    FXList& operator=(const FXList&) = delete;

    // fx must be a node. A tree whose start raises is released again, and the error passes on.
    FXWrap* run(FX* fx);
    // One pass; refused while a pass runs.
    void update(double dt);
    // Advances the wrap once by dt; a wrap whose tree ends here is dropped by the next update.
    // A wrap the list no longer holds is left alone.
    void updateSingle(FXWrap* wrap, double dt);
    // A wrap the list no longer holds is left alone. A released wrap is freed unless a handle
    // (FXCounted::addHandle) keeps it, so a holder that keeps a wrap past its completion holds
    // a handle on it.
    void finish(FXWrap* wrap);
    void interrupt(FXWrap* wrap);
    // Ends every wrap held at the call (not those run meanwhile); allowed during a pass.
    void finishAll();
    void interruptAll();

    bool updating() const { return updating_; }
    FXRunContext& ctx() { return ctx_; }
    // How many wraps the list holds.
    size_t size() const { return fxes_.size() - holes_; }

private:
    class Walk;

    bool holds(const FXWrap* wrap) const;
    // Takes the wrap out of its slot; the slots keep their places while a walk runs.
    void take(FXWrap* wrap);
    // Advances the wrap once and carries out an end asked for meanwhile; false when its tree
    // ended (the wrap is still in the list then).
    bool advanceWrap(FXWrap* wrap, double dt);
    // Finishes or interrupts a wrap already taken out, then releases the list's count on it
    // (also when ending it raises); a wrap being advanced is ended after its advance.
    void end(FXWrap* wrap, bool interrupted);
    // Refused during a pass; a wrap no longer held is left alone.
    void endOne(FXWrap* wrap, bool interrupted);
    void endAll(bool interrupted);
    // Closes the holes left by dropped wraps once no walk runs and half the slots are holes.
    void compact();

    FXRunContext ctx_;
    std::vector<FXWrap*> fxes_;  // in run order; null where a wrap was dropped
    size_t holes_ = 0;
    int walks_ = 0;  // passes and walks over fxes_ under way
    bool updating_ = false;
};

}  // namespace kestrel
