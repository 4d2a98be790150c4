/*
 * Number comparators in opposite orders; NaN fails both tests in either one and so counts as
 * equal.
 */
#include "utils/VectorSort.h"

namespace kestrel {

int VectorSort::NumericAscending(double x, double y) {
    if (x < y)
        return -1;
    if (x > y)
        return 1;
    return 0;
}

int VectorSort::NumericDescending(double x, double y) {
    if (x > y)
        return -1;
    if (x < y)
        return 1;
    return 0;
}

}  // namespace kestrel
