#pragma once
// An interpolator: what a timescale drives with the normalised time t of its run (0 at the
// start, 1 at the end). Counted by the timescale that holds it (FXCounted); the kinds that
// animate something (a property layer) bind their target in start.

#include "fx/FXCounted.h"

namespace kestrel {

class Interp : public FXCounted {
public:
    // The base raises "not implemented" for all three.
    virtual void apply(double t);
    virtual void start();
    // A fresh interpolator over the same targets, count 0.
    virtual Interp* clone();
};

}  // namespace kestrel
