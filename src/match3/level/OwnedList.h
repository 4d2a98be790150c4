#pragma once
// Emptying of the level model's owning lists. A list may hold one record twice (a portal or
// a tag added twice); such a record is disposed once, when its last entry is taken, so it
// never enters its free list twice.

#include <algorithm>
#include <vector>

namespace match3 {

class OwnedList {
public:
    OwnedList() = delete;

    // Takes the entries from the end and disposes each record once.
    template <class T>
    static void DisposeAll(std::vector<T*>& list) {
        while (!list.empty()) {
            T* last = list.back();
            list.pop_back();
            if (std::find(list.begin(), list.end(), last) == list.end())
                last->dispose();
        }
    }
};

}  // namespace match3
