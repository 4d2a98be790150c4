/*
 * Turns the observer's macro table into an array that can be searched at run time, by slot number
 * or by operation name. Both lookups return pointers into that one static array, so callers own
 * nothing and may keep the pointers. Lookup by number relies on the rows standing in slot order
 * without gaps; lookup by name uses a separate sorted index built on first use.
 */
#include "match3/engine/observer/ListenerSlot.h"

#include <algorithm>
#include <vector>

namespace match3 {

// Turns one table row into one array element: #name makes the operation name a string, and the
// row's bare role word completes ListenerSlot::Role::. The parameter and argument lists are
// ignored. The comma at the end separates the elements, and one after the last is allowed.
#define MATCH3_LISTENER_SLOT_INFO(slot, name, role, partner, params, args) \
    ListenerSlot{slot, #name, ListenerSlot::Role::role, partner},
// Count must equal the number of rows. More rows than Count do not compile, but fewer would
// silently leave zeroed entries with slot 0 and an empty name at the end. The inner braces belong
// to the array inside std::array.
const std::array<ListenerSlot, ListenerSlot::Count> ListenerSlot::All{
    {MATCH3_LISTENER_SLOTS(MATCH3_LISTENER_SLOT_INFO)}};
#undef MATCH3_LISTENER_SLOT_INFO

const ListenerSlot* ListenerSlot::BySlot(int32_t slot) {
    // Slots start at 1 and the array at 0, so slot 1 is All[0] and slot 236 is All[235]; 0 and 237
    // give nullptr.
    if (slot < 1 || slot > Count)
        return nullptr;
    return &All[static_cast<size_t>(slot - 1)];
}

// The index is a function-local static, so it is built once, on the first call, and C++ guarantees
// that concurrent first calls wait for it.
const ListenerSlot* ListenerSlot::ByName(std::string_view name) {
    // Sorted once by name; the table itself stays in slot order.
    static const std::vector<const ListenerSlot*> byName = [] {
        std::vector<const ListenerSlot*> list;
        for (const ListenerSlot& s : All)
            list.push_back(&s);
        // Must order by the same comparison that lower_bound uses below, or the binary search
        // would miss names.
        std::sort(list.begin(), list.end(),
                  [](const ListenerSlot* a, const ListenerSlot* b) { return a->name < b->name; });
        return list;
    }();
    auto it =
        std::lower_bound(byName.begin(), byName.end(), name,
                         [](const ListenerSlot* s, std::string_view n) { return s->name < n; });
    // lower_bound gives the first name not less than the one asked for, which may be a different,
    // later name or the end; hence both tests. The match is exact and case-sensitive.
    return it != byName.end() && (*it)->name == name ? *it : nullptr;
}

}  // namespace match3
