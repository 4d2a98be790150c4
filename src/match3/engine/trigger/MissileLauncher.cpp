#include "match3/engine/trigger/MissileLauncher.h"

#include <utility>

#include "match3/engine/hit/HitSource.h"

namespace match3 {

void MissileLauncher::launch1(EngineCell* cell, int32_t type, const EngineColor* color,
                              const HitSource& hit, bool fromMatch, const Side* comboDirection,
                              bool comboReverse) {
    record(cell, type, {color}, hit, fromMatch);
    launches_.back().comboDirection = comboDirection;
    launches_.back().comboReverse = comboReverse;
}

void MissileLauncher::launch2(EngineCell* cell, int32_t type, const EngineColor* color,
                              const EngineColor* second, const HitSource& hit, bool fromMatch) {
    record(cell, type, {color, second}, hit, fromMatch);
}

void MissileLauncher::launch3(EngineCell* cell, int32_t type, const EngineColor* color,
                              const EngineColor* second, const HitSource& hit, bool fromMatch) {
    record(cell, type, {color, second, color}, hit, fromMatch);
}

void MissileLauncher::record(EngineCell* cell, int32_t type, std::vector<const EngineColor*> colors,
                             const HitSource& hit, bool fromMatch) {
    Launch launch;
    launch.cell = cell;
    launch.type = type;
    launch.colors = std::move(colors);
    launch.sourceId = hit.sourceId;
    launch.colorMask = hit.colorMask;
    launch.tag = hit.tag;
    launch.flags = hit.flags;
    launch.origin = hit.origin;
    launch.fromMatch = fromMatch;
    launches_.push_back(std::move(launch));
}

}  // namespace match3
