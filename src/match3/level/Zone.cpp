/*
 * Fills pooled zones and returns them to their pool; a reused zone keeps its old bounds until Make
 * overwrites every field.
 */
#include "match3/level/Zone.h"

#include "utils/FreeList.h"

namespace match3 {

Zone* Zone::Make(std::optional<std::string> name, int32_t minRow, int32_t minColumn, int32_t maxRow,
                 int32_t maxColumn) {
    Zone* zone = kestrel::FreeList<Zone>::Immortal().Take();
    zone->name = std::move(name);
    zone->minRow = minRow;
    zone->minColumn = minColumn;
    zone->maxRow = maxRow;
    zone->maxColumn = maxColumn;
    return zone;
}

void Zone::dispose() {
    // Must come before Give, after which the record may be handed out again.
    name.reset();
    kestrel::FreeList<Zone>::Immortal().Give(this);
}

}  // namespace match3
