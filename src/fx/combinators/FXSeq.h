#pragma once
// Runs lhs, then rhs; once lhs has ended, rhs continues in the sequence's place, starting
// within the same step with the time lhs did not use. Sequences are made for every delayed or
// appended effect, so they come from a free list: a reclaimed one waits there for the next
// Make.

#include "fx/combinators/FXBinary.h"

namespace kestrel {

template <class T>
class FreeList;

class FXSeq final : public FXBinary {
public:
    // Counts both halves.
    static FXSeq* Make(FX* lhs, FX* rhs);

    FX* advance(FXRunContext& ctx, double dt) override;
    FX* clone() override { return clonePair(lhs_, rhs_, Make); }

protected:
    void reclaim() override;

private:
    friend class FreeList<FXSeq>;
    FXSeq() : FXBinary(nullptr, nullptr) {}
};

}  // namespace kestrel
