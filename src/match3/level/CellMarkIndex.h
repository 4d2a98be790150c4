#pragma once
// The marks of one cell by tag, for cells that carry many marks (a file may give a cell any
// number): an open-addressing table over the marks themselves, so finding a mark is
// constant-time and the table is one block of storage. Only the chain's order matters to the
// level; the table's order is never visited.

#include <cstddef>
#include <vector>

namespace match3 {

class CellTag;
class CellTagging;

class CellMarkIndex {
public:
    CellTagging* find(const CellTag* tag) const;
    // Files a mark whose tag has no mark yet.
    void insert(CellTagging* mark);
    void erase(const CellTag* tag);
    // Forgets every mark and gives the storage back.
    void clear();
    bool empty() const { return size_ == 0; }

private:
    // The tag is kept beside its mark, so probing reads only the table.
    struct Slot {
        const CellTag* tag = nullptr;
        CellTagging* mark = nullptr;
    };

    size_t home(const CellTag* tag) const;
    void grow();

    std::vector<Slot> slots_;
    size_t size_ = 0;
};

}  // namespace match3
