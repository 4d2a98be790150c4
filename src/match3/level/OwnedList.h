#pragma once
// Emptying of the level model's owning lists. A list may hold one record twice (a portal or
// a tag added twice); such a record is disposed once, when its last entry is taken, so it
// never enters its free list twice. The lists come from files, so the repeats are found
// with one pass over a set of the records, not by searching the rest of the list.

#include <unordered_set>
#include <vector>

namespace match3 {

class OwnedList {
public:
    OwnedList() = delete;

    // Takes the entries from the end and disposes each record once, at its first entry
    // (the last one taken), so records are disposed in the same order as without repeats.
    template <class T>
    static void DisposeAll(std::vector<T*>& list) {
        if (list.empty())
            return;
        std::vector<bool> first(list.size(), false);
        {
            std::unordered_set<const T*> seen;
            seen.reserve(list.size());
            for (size_t i = 0; i < list.size(); ++i)
                first[i] = seen.insert(list[i]).second;
        }
        while (!list.empty()) {
            T* last = list.back();
            const bool dispose = first[list.size() - 1];
            list.pop_back();
            if (dispose)
                last->dispose();
        }
    }
};

}  // namespace match3
