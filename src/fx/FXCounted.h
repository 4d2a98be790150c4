#pragma once
// The holder count of an animation object (a node, an interpolator) and what its Lua handles
// keep. Holders count the object: a parent combinator, the wrap that runs a tree, a timescale
// over its interpolators. When the count drops to exactly 0 the object is disposed: it
// releases what it holds, and it is dead from then on (`generation` grows), even while some
// handle still points at it. Going below zero raises "double free".
//
// A Lua handle never counts (a script keeping a node after its tree ended must not keep the
// tree running), but it keeps the object's memory: a handle notes the generation when it is
// made and refuses to act once the object's generation differs. A pooled object (made again
// from its free list after a dispose) passes the same test, since its generation moved on.
// An object that no holder ever counted is disposed when its last handle is collected, and
// its memory is reclaimed once it is dead and no handle is left.

#include <cstdint>

namespace kestrel {

class FXCounted {
public:
    FXCounted() = default;
    FXCounted(const FXCounted&) = delete;
    FXCounted& operator=(const FXCounted&) = delete;
    virtual ~FXCounted() = default;

    void incRef() { ++refs_; }
    void decRef();
    int32_t refs() const { return refs_; }

    // Grows at every dispose; a handle made at generation g may act while it is still g.
    uint32_t generation() const { return generation_; }
    bool alive() const { return alive_; }

    // A handle made now; it keeps the memory until removeHandle with the generation it noted.
    void addHandle() {
        ++handles_;
        ++liveHandles_;
    }
    // The last handle of this generation disposes an object no holder counts; a dead object
    // without handles of any generation is reclaimed.
    void removeHandle(uint32_t madeAt);
    int32_t handles() const { return handles_; }

protected:
    // Releases what the object holds; pooled kinds go back to their free list here.
    virtual void dispose() {}
    // Frees the memory of a dead object that no handle keeps: heap objects delete themselves;
    // pooled kinds, which their dispose gave back to the pool, override it to do nothing.
    virtual void reclaim() { delete this; }
    // A pooled object handed out again lives anew (its generation stays where it moved to).
    void revive() { alive_ = true; }

private:
    void die();

    int32_t refs_ = 0;
    int32_t handles_ = 0;      // every handle still pointing here, of any generation
    int32_t liveHandles_ = 0;  // the handles made in the current generation
    uint32_t generation_ = 0;
    bool alive_ = true;
};

}  // namespace kestrel
