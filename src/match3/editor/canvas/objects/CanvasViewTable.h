#pragma once
// Canvas views by their non-negative 64-bit key: the cell, border and corner sets file their
// views here. An open-addressed table (linear probing, half full at most) whose room stays
// once grown, so a warm scroll allocates nothing, and a view comes and goes at a constant cost
// whatever the view's size: a sorted array would shift its whole tail at every column that a
// scroll brings in or takes out. Each slot holds a plain pointer with the table's count on
// the view. Walks go in key order, as the views were filed (reloads rejoin their layers in
// that order, and resets return views to their free lists in the reverse order).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/tree/DisplayObject.h"

namespace match3 {

template <class View>
class CanvasViewTable {
public:
    CanvasViewTable() = default;
    CanvasViewTable(const CanvasViewTable&) = delete;
    CanvasViewTable& operator=(const CanvasViewTable&) = delete;
    ~CanvasViewTable() { reset(); }

    View* find(int64_t key) const {
        if (slots_.empty())
            return nullptr;
        for (size_t at = Home(key, mask());; at = (at + 1) & mask()) {
            const Slot& slot = slots_[at];
            if (slot.key == key)
                return slot.view;
            if (slot.key == Empty)
                return nullptr;
        }
    }
    // Files a view made for a key that has none.
    View* insert(int64_t key, const kestrel::DisplayRef<View>& view) {
        if (2 * (count_ + 1) > slots_.size())
            grow();
        View* made = view.get();
        place(Slot{key, made});
        made->retain();
        ++count_;
        return made;
    }
    // Disposes the key's view, if any.
    void remove(int64_t key) {
        if (slots_.empty())
            return;
        size_t at = Home(key, mask());
        while (slots_[at].key != key) {
            if (slots_[at].key == Empty)
                return;
            at = (at + 1) & mask();
        }
        kestrel::DisplayRef<View> view = Release(slots_[at]);
        erase(at);
        view->dispose();
    }
    // Disposes every view, from the highest key down.
    void reset() {
        if (count_ == 0)
            return;
        gatherInOrder();
        slots_.assign(slots_.size(), Slot{});
        count_ = 0;
        for (size_t at = ordered_.size(); at-- > 0;) {
            kestrel::DisplayRef<View> view = Release(ordered_[at]);
            view->dispose();
        }
        ordered_.clear();
    }
    // In key order, over the views filed when the walk starts.
    template <class Visit>
    void forEach(Visit&& visit) const {
        gatherInOrder();
        std::vector<Slot> walk;
        walk.swap(ordered_);
        for (const Slot& slot : walk)
            visit(*slot.view);
        // The room goes back for the next walk, unless a walk inside this one took it.
        if (ordered_.capacity() < walk.capacity()) {
            walk.clear();
            ordered_.swap(walk);
        }
    }
    size_t count() const { return count_; }

private:
    static constexpr int64_t Empty = -1;
    struct Slot {
        int64_t key = Empty;
        View* view = nullptr;
    };

    static size_t Home(int64_t key, size_t mask) {
        // Fibonacci hashing: neighbouring keys land far apart.
        return static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) &
               mask;
    }
    size_t mask() const { return slots_.size() - 1; }
    // The slot's view with the table's count handed to the reference.
    static kestrel::DisplayRef<View> Release(const Slot& slot) {
        kestrel::DisplayRef<View> view(slot.view);
        slot.view->release();
        return view;
    }
    void place(const Slot& slot) {
        size_t at = Home(slot.key, mask());
        while (slots_[at].key != Empty)
            at = (at + 1) & mask();
        slots_[at] = slot;
    }
    // Empties the slot and moves back the later slots of its run that may stand there.
    void erase(size_t hole) {
        --count_;
        for (size_t at = (hole + 1) & mask(); slots_[at].key != Empty; at = (at + 1) & mask()) {
            const size_t home = Home(slots_[at].key, mask());
            // The slot may move to the hole when its home is not between the hole and it.
            const bool between = hole <= at ? hole < home && home <= at : hole < home || home <= at;
            if (!between) {
                slots_[hole] = slots_[at];
                hole = at;
            }
        }
        slots_[hole] = Slot{};
    }
    void grow() {
        std::vector<Slot> old(std::max<size_t>(64, 2 * slots_.size()));
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.key != Empty)
                place(slot);
    }
    void gatherInOrder() const {
        ordered_.clear();
        for (const Slot& slot : slots_)
            if (slot.key != Empty)
                ordered_.push_back(slot);
        std::sort(ordered_.begin(), ordered_.end(),
                  [](const Slot& a, const Slot& b) { return a.key < b.key; });
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
    // Scratch of the walks in key order.
    mutable std::vector<Slot> ordered_;
};

}  // namespace match3
