#pragma once
// Builders of animation trees for native code. Nodes come back with count 0, like Make.

#include <initializer_list>

#include "fx/combinators/FXLoop.h"
#include "fx/combinators/FXPar.h"
#include "fx/combinators/FXRun.h"
#include "fx/combinators/FXSeq.h"
#include "fx/combinators/FXTimescale.h"
#include "fx/combinators/FXWait.h"
#include "fx/combinators/FXZero.h"
#include "fx/easing/Easing.h"

namespace kestrel {

class InterpProp;
class NumberProperty;

class fxb {
public:
    // A point of a spline: a value alone leaves its time and slope to the solver.
    struct SplinePoint {
        SplinePoint(double v);  // NOLINT(google-explicit-constructor)
        SplinePoint(double t, double x, double dx) : t(t), x(x), dx(dx) {}
        double t;
        double x;
        double dx;
    };

    template <class... Interps>
    static FXTimescale* timescale(double t, Interps*... interps) {
        FXTimescale* scale = FXTimescale::Make(t);
        (scale->addInterp(interps), ...);
        return scale;
    }
    static FXWait* wait(double t) { return FXWait::Make(t); }
    // Seq(Seq(Seq(zero, a), b), c) for a, b, c; the shared zero node for none.
    template <class... Nodes>
    static FX* seq(Nodes*... fxs) {
        FX* built = &FXZero::Instance;
        ((built = FXSeq::Make(built, fxs)), ...);
        return built;
    }
    // The same with parallels.
    template <class... Nodes>
    static FX* par(Nodes*... fxs) {
        FX* built = &FXZero::Instance;
        ((built = FXPar::Make(built, fxs)), ...);
        return built;
    }
    // Interpolators of one layer of prop (set, add, multiply) from the value easing; without
    // alpha the layer's weight is 1.
    static InterpProp* pset(NumberProperty* prop, EasingPtr val, EasingPtr alpha = nullptr);
    static InterpProp* padd(NumberProperty* prop, EasingPtr val, EasingPtr alpha = nullptr);
    static InterpProp* pmul(NumberProperty* prop, EasingPtr val, EasingPtr alpha = nullptr);
    static EasingPtr spline(std::initializer_list<SplinePoint> points);
    static EasingPtr cons(double v) { return EasingConstant::Make(v); }
    static FXRun* exec(FXRun::Function fn) { return FXRun::Make(std::move(fn)); }
    static FXLoop* loop(FX* fx) { return FXLoop::Make(fx); }
};

}  // namespace kestrel
