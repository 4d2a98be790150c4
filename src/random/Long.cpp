/*
 * Refills one static value, so two results cannot be held together.
 */
#include "random/Long.h"

namespace kestrel {

Long& Long::Temporary(int32_t high, int32_t low) {
    static Long scratch;
    return scratch.assign(high, low);
}

}  // namespace kestrel
