#include "match3/level/Zone.h"

#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<Zone>& pool() {
    static auto* zones = new kestrel::FreeList<Zone>();
    return *zones;
}

}  // namespace

Zone* Zone::Make(std::string name, int32_t minRow, int32_t minColumn, int32_t maxRow,
                 int32_t maxColumn) {
    Zone* zone = pool().Take();
    zone->name = std::move(name);
    zone->minRow = minRow;
    zone->minColumn = minColumn;
    zone->maxRow = maxRow;
    zone->maxColumn = maxColumn;
    return zone;
}

void Zone::dispose() {
    std::string().swap(name);
    pool().Give(this);
}

}  // namespace match3
