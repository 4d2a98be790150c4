/*
 * Holds the throwing path of removeRef out of line.
 */
#include "utils/RefCount.h"

#include "error/Error.h"

namespace kestrel {

void RefCount::doubleFree() {
    throw Error("double free");
}

}  // namespace kestrel
