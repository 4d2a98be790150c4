#pragma once
// One tag mark of a cell: the tag, whether the cell carries it (bit true) or explicitly does
// not (bit false), and the cell's next mark. Pooled: Make takes a mark from the class's free
// list, dispose puts it back, after which the former holder must not use it.

namespace match3 {

class CellTag;

class CellTagging {
public:
    // A mark with no next.
    static CellTagging* Make(CellTag& tag, bool bit);
    void dispose();

    CellTag* tag = nullptr;
    bool bit = false;
    CellTagging* next = nullptr;
};

}  // namespace match3
