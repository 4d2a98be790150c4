/*
 * Gives each operation a body that raises, so a kind must override those its holder calls.
 */
#include "fx/props/Interp.h"

#include "error/Error.h"

namespace kestrel {

void Interp::apply(double) {
    throw Error("not implemented");
}

void Interp::start() {
    throw Error("not implemented");
}

Interp* Interp::clone() {
    throw Error("not implemented");
}

}  // namespace kestrel
