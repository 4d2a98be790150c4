#pragma once
// The keys of a sparse integer-keyed map in ascending order. Maps keyed by the spiral cell
// index are visited through it, which gives cells, borders and corners their ring-by-ring
// order. Index hands out one shared list that the next call empties and refills: iterate it
// at once and never call Index again before finishing (a nested visit of another keyed map
// uses IndexInto with a list of its own).

#include <cstdint>
#include <vector>

namespace match3 {

class IndexedSet {
public:
    IndexedSet() = delete;

    // The keys of any map whose entries have an integer `first` (std::map, std::unordered_map,
    // ...), ascending, in the shared list. Keys whose value was cleared are included.
    template <class Map>
    static const std::vector<int32_t>& Index(const Map& map) {
        std::vector<int32_t>& keys = sharedKeys();
        IndexInto(map, keys);
        return keys;
    }

    // The same into a caller-owned list, which is emptied first.
    template <class Map>
    static void IndexInto(const Map& map, std::vector<int32_t>& out) {
        out.clear();
        for (const auto& entry : map)
            out.push_back(static_cast<int32_t>(entry.first));
        sortAscending(out);
    }

private:
    static std::vector<int32_t>& sharedKeys();
    static void sortAscending(std::vector<int32_t>& keys);
};

}  // namespace match3
