/*
 * Default node behaviour: a plain node ends on its first advance, and finish, interrupt and start
 * do nothing unless overridden.
 */
#include "fx/combinators/FX.h"

#include "error/Error.h"

namespace kestrel {

FX* FX::advance(FXRunContext&, double) {
    return nullptr;
}

void FX::finish(FXRunContext&) {}

void FX::interrupt(FXRunContext&) {}

FX* FX::clone() {
    throw Error("clone not implemented");
}

void FX::start(FXRunContext&) {}

FX* FX::updatePtr(FX* oldValue, FX* newValue) {
    if (newValue)
        newValue->incRef();
    if (oldValue)
        oldValue->decRef();
    return newValue;
}

}  // namespace kestrel
