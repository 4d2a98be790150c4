/*
 * Builds an explosion's wave list by appending, so waves are kept in call order.
 */
#include "match3/engine/trigger/ExplosionPattern.h"

namespace match3 {

ExplosionPattern& ExplosionPattern::addWave(int32_t time,
                                            std::shared_ptr<const CellsPattern> pattern) {
    waves_.emplace_back(time, std::move(pattern));
    return *this;
}

}  // namespace match3
