#include "utils/RefCount.h"

#include "error/Error.h"

namespace kestrel {

void RefCount::removeRef() {
    --refs_;
    if (refs_ < 0)
        throw Error("double free");
    if (refs_ == 0)
        dispose();
}

}  // namespace kestrel
