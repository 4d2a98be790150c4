#include "match3/level/CellMarkIndex.h"

#include <cstdint>

#include "match3/level/CellTagging.h"

namespace match3 {

size_t CellMarkIndex::home(const CellTag* tag) const {
    // Fibonacci hashing of the address; the table's size is a power of two.
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(tag));
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

CellTagging* CellMarkIndex::find(const CellTag* tag) const {
    if (slots_.empty())
        return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = home(tag);; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.mark || slot.tag == tag)
            return slot.mark;
    }
}

void CellMarkIndex::insert(CellTagging* mark) {
    if ((size_ + 1) * 2 > slots_.size())
        grow();
    const size_t mask = slots_.size() - 1;
    size_t i = home(mark->tag);
    while (slots_[i].mark)
        i = (i + 1) & mask;
    slots_[i] = Slot{mark->tag, mark};
    ++size_;
}

void CellMarkIndex::erase(const CellTag* tag) {
    if (slots_.empty())
        return;
    const size_t mask = slots_.size() - 1;
    size_t hole = home(tag);
    while (slots_[hole].mark && slots_[hole].tag != tag)
        hole = (hole + 1) & mask;
    if (!slots_[hole].mark)
        return;
    slots_[hole] = Slot{};
    --size_;
    // Moves back every later mark of the run whose home does not lie after the hole, so
    // that each mark stays reachable from its home without a gap.
    for (size_t next = (hole + 1) & mask; slots_[next].mark; next = (next + 1) & mask) {
        const size_t want = home(slots_[next].tag);
        const bool stays =
            next > hole ? (want > hole && want <= next) : (want > hole || want <= next);
        if (stays)
            continue;
        slots_[hole] = slots_[next];
        slots_[next] = Slot{};
        hole = next;
    }
}

void CellMarkIndex::clear() {
    std::vector<Slot>().swap(slots_);
    size_ = 0;
}

void CellMarkIndex::grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 32 : old.size() * 2, Slot{});
    size_ = 0;
    for (const Slot& slot : old) {
        if (slot.mark)
            insert(slot.mark);
    }
}

}  // namespace match3
