#pragma once
// The hit tags a border plate took this turn, each with the cell the hit came through (or
// none: plates record their own hits without a cell). Same layout as Tagged: a mask bit per
// tag checked first, then the pooled entries, newest first.

#include <cstdint>

namespace match3 {

class EngineCell;

class CellTagged {
public:
    static bool Contains(const CellTagged* set, int32_t tag);
    static bool ContainsPair(const CellTagged* set, int32_t tag, const EngineCell* cell);
    static bool ContainsOther(const CellTagged* set, int32_t tag, const EngineCell* cell);
    static CellTagged* Add(CellTagged* set, int32_t tag, EngineCell* cell);
    static CellTagged* Reset(CellTagged* set);

private:
    struct Entry {
        int32_t tag = 0;
        EngineCell* cell = nullptr;
        Entry* next = nullptr;
    };
    static uint32_t bit(int32_t tag) { return 1u << (static_cast<uint32_t>(tag) & 31u); }
    static bool mayHold(const CellTagged* set, int32_t tag) {
        return tag != 0 && set && (set->mask_ & bit(tag)) != 0;
    }

    uint32_t mask_ = 0;
    Entry* first_ = nullptr;
};

}  // namespace match3
