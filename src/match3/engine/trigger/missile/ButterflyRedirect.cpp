/*
 * Searches outward from a chosen cell, across touching butterflies of one type, for a weaker one
 * the missile can take instead. One vector serves as both the queue and the visited list, so cells
 * stay in it until the search ends.
 */
#include "match3/engine/trigger/missile/ButterflyRedirect.h"

#include <algorithm>
#include <vector>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/engine/trigger/missile/MissileLockQueries.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

CoverButterfly* ButterflyRedirect::Find(Field& field, const MissileLockQueries& locks,
                                        EngineCell& chosen, const CoverButterfly& butterfly) {
    // Starting one below makes the result strictly weaker: from level 3, only level 2 or lower
    // qualifies.
    int32_t threshold = butterfly.level - 1;
    int32_t count = 0;
    CoverButterfly* found = nullptr;
    const int32_t targeted = locks.estimateTargeted(&chosen);
    // Being static, the vector keeps its capacity between calls, so Find must not be entered again
    // while it runs.
    static std::vector<EngineCell*> cells;
    cells.clear();
    cells.push_back(&chosen);
    for (size_t i = 0; i < cells.size(); ++i) {
        const EngineCell& from = *cells[i];
        for (const Side* side : Side::PrimaryCW) {
            EngineCell* next =
                field.getActiveCell(from.row + side->offsetRow, from.column + side->offsetColumn);
            if (!next || std::find(cells.begin(), cells.end(), next) != cells.end())
                continue;
            auto* other = dynamic_cast<CoverButterfly*>(next->covers.find(CoverLayer::Butterfly));
            if (!other || other->butterflyType != butterfly.butterflyType)
                continue;
            // The cell is queued before the target checks, so a butterfly that cannot be chosen
            // still leads to those behind it.
            cells.push_back(next);
            if (next->covers.top != other || locks.estimateTargeted(next) > targeted ||
                other->level > threshold)
                continue;
            if (other->level < threshold) {
                threshold = other->level;
                count = 1;
            } else {
                ++count;
            }
            // A new weakest level restarts the count at 1 and is taken. Later ties replace the
            // pick with chance 1/2, then 1/3, which leaves three equal candidates with 1/3 each.
            if (field.engine().rng().nextInt(count) == 0)
                found = other;
        }
    }
    cells.clear();
    return found;
}

}  // namespace match3
