#pragma once
// The fossils of a field or a wave, in the order they were added. The set owns them:
// reset disposes them; remove hands one back to the caller undisposed. Fossils may overlap.

#include <cstdint>
#include <vector>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class FossilTemplate;

class FossilSet {
public:
    FossilSet() = default;
    FossilSet(const FossilSet&) = delete;
    FossilSet& operator=(const FossilSet&) = delete;
    ~FossilSet() { reset(); }

    void add(FossilTemplate* fossil) { list.push_back(fossil); }
    // Takes out the first occurrence without disposing it; nothing when absent.
    void remove(FossilTemplate* fossil);
    // Disposes every fossil, last first, and empties the list.
    void reset();
    // The first fossil in list order that contains the cell, or none.
    FossilTemplate* find(int32_t row, int32_t column) const;

    // The list "fossils" of fossil records, left out when the set is empty.
    void store(kestrel::IStore& store) const;
    // Appends the fossils of the list "fossils", when present.
    void read(kestrel::IRead& read);

    std::vector<FossilTemplate*> list;
};

}  // namespace match3
