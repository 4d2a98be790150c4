#pragma once
// An animation node. advance runs the node for dt seconds and returns the node that continues
// in its place: itself while it goes on, another node that takes over, or null once it has
// ended. A node that ends inside a step may leave the unused part of the step in the run
// context's timeLeft, so that what follows it goes on within the same step.
//
// Holders count the nodes they keep (FXCounted): a parent combinator, the wrap that runs a
// tree, a loop's source. Make functions return nodes with count 0; the first holder owns them.

#include "fx/FXCounted.h"

namespace kestrel {

class FXRunContext;

class FX : public FXCounted {
public:
    // The base ends at once, leaving timeLeft as it is.
    virtual FX* advance(FXRunContext& ctx, double dt);
    // Jumps to the end state, as if the node had run to its end.
    virtual void finish(FXRunContext& ctx);
    // Abandons the node where it stands.
    virtual void interrupt(FXRunContext& ctx);
    // A fresh node that can run on its own, count 0; the base raises "clone not implemented".
    virtual FX* clone();
    // Called once before the first advance, to bind the node's targets.
    virtual void start(FXRunContext& ctx);

protected:
    // Counts newValue, then releases oldValue; returns newValue. Counting first means a node
    // that returns itself is never disposed by the exchange.
    static FX* updatePtr(FX* oldValue, FX* newValue);
    // Drops a holder's count on what p points at, emptying p first so that a callback run by
    // the release never sees it again.
    template <class T>
    static void release(T*& p) {
        if (T* held = p) {
            p = nullptr;
            held->decRef();
        }
    }
    // Counts the node for this holder and returns it.
    template <class T>
    static T* hold(T* p) {
        if (p)
            p->incRef();
        return p;
    }
    // make over copies of a and b (null stays null); the first copy is released again when
    // the second one cannot be made.
    template <class M>
    static FX* clonePair(FX* a, FX* b, M make) {
        FX* first = hold(a ? a->clone() : nullptr);
        FX* made;
        try {
            made = make(first, b ? b->clone() : nullptr);
        } catch (...) {
            release(first);
            throw;
        }
        release(first);
        return made;
    }
};

}  // namespace kestrel
