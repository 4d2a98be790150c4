#pragma once
// The cells touched since the last flow pass, in the order of their touches (a cell may be
// listed more than once). The room only grows: a batch of touches that knows how many cells it
// may list at most asks for that room once and then appends without a test at each touch.

#include <cstddef>
#include <vector>

namespace match3 {

class EngineCell;

class TouchedCellList {
public:
    TouchedCellList() = default;
    TouchedCellList(const TouchedCellList&) = delete;
    TouchedCellList& operator=(const TouchedCellList&) = delete;

    void push(EngineCell* cell) {
        if (end_ == limit_)
            grow(1);
        *end_++ = cell;
    }
    // Room for n more cells after the listed ones: the slot of the next one. The batch writes
    // its cells from there on and hands the slot after its last one to commit.
    EngineCell** reserve(size_t n) {
        if (static_cast<size_t>(limit_ - end_) < n)
            grow(n);
        return end_;
    }
    void commit(EngineCell** end) { end_ = end; }

    bool empty() const { return end_ == room_.data(); }
    size_t size() const { return static_cast<size_t>(end_ - room_.data()); }
    EngineCell* operator[](size_t i) const { return room_[i]; }
    EngineCell* const* begin() const { return room_.data(); }
    EngineCell* const* end() const { return end_; }
    void clear() { end_ = room_.data(); }

private:
    // Room for n more, at least doubling it.
    void grow(size_t n);

    std::vector<EngineCell*> room_;
    // The slot after the last listed cell, and the end of the room.
    EngineCell** end_ = nullptr;
    EngineCell** limit_ = nullptr;
};

}  // namespace match3
