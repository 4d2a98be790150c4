/*
 * Moves the function out before calling it, so a repeated or nested call finds nothing to run.
 */
#include "fx/combinators/FXRun.h"

namespace kestrel {

FX* FXRun::advance(FXRunContext&, double) {
    call(false);
    return nullptr;
}

void FXRun::call(bool interrupted) {
    Function fn = std::move(fn_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    fn_ = nullptr;
    if (fn)
        fn(interrupted);
}

}  // namespace kestrel
