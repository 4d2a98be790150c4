#include "utils/RefCount.h"

#include "error/Error.h"

namespace kestrel {

void RefCount::lastRefGone() {
    if (refs_ < 0)
        throw Error("double free");
    dispose();
}

}  // namespace kestrel
