/*
 * Defines the importance levels and picks between two.
 */
#include "match3/service/save/SaveImportance.h"

namespace match3 {

const SaveImportance SaveImportance::Normal("normal", 0);
const SaveImportance SaveImportance::Important("important", 1);
const SaveImportance SaveImportance::Realtime("realtime", 10);

const SaveImportance* SaveImportance::Max(const SaveImportance* a, const SaveImportance* b) {
    if (!a)
        return b;
    if (!b)
        return a;
    // Normal against Realtime compares 0 with 10 and gives Realtime, in either argument order.
    return a->order_ > b->order_ ? a : b;
}

}  // namespace match3
