#pragma once
// One placed fossil: its size, anchor cell and rotation. Pooled: Make takes a record from the
// class's free list, dispose puts it back, after which the former holder must not use it.

#include <cstdint>

namespace kestrel {
class IRead;
class IStore;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class FossilType;
class FossilRotation;

class FossilTemplate {
public:
    static FossilTemplate* Make(const FossilType& type, int32_t row, int32_t column,
                                const FossilRotation& rotation);
    // A fossil record: "type" and "rotation" (ids, both required), "row" and "column"
    // (default 0).
    static FossilTemplate* Read(kestrel::IRead& read);

    void dispose();
    // "type", "rotation", "row", "column", in this order.
    void store(kestrel::IStore& store) const;

    int32_t minRow() const;
    int32_t minColumn() const;
    int32_t maxRow() const;
    int32_t maxColumn() const;
    bool containsCell(int32_t row, int32_t column) const;
    bool containsLocalCell(int32_t rowOffset, int32_t columnOffset) const;

    const FossilType* type = nullptr;
    int32_t cellRow = 0;
    int32_t cellColumn = 0;
    const FossilRotation* rotation = nullptr;

private:
    friend class kestrel::FreeList<FossilTemplate>;
    FossilTemplate() = default;
};

}  // namespace match3
