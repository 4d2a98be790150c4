#pragma once
// The owning map under the level's grid sets (cells, liquid records, borders, corners):
// records keyed by an int32 that each set derives from the spiral index of a position.
// Removing or resetting disposes the records. Visits go in ascending key order over a
// KeySnapshot, so records removed during a visit are skipped and records added are not
// visited.
//
// Keys from 0 to DenseKeys - 1 (a cell's key up to 127 rows and columns from the origin, a
// border's up to 90: where boards lie) are slots of a flat list grown to the largest such key
// filed; other keys go to a hash map. A board's records then cost no node of their own to file or
// to release, and a visit lists their keys in order without sorting them.
//
// remove and reset need the record complete, so each set instantiates its map once in its
// own source file and declares that instantiation extern in its header; the set's header
// then needs no more than a forward declaration of the record.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "match3/level/KeySnapshot.h"

namespace match3 {

template <class Record>
class RecordMap {
public:
    static constexpr int32_t DenseKeys = 1 << 16;

    RecordMap() = default;
    RecordMap(const RecordMap&) = delete;
    RecordMap& operator=(const RecordMap&) = delete;
    ~RecordMap() { reset(); }

    Record* find(int32_t key) const {
        if (IsDense(key))
            return static_cast<size_t>(key) < dense_.size() ? dense_[static_cast<size_t>(key)]
                                                            : nullptr;
        auto it = sparse_.find(key);
        return it == sparse_.end() ? nullptr : it->second;
    }
    // The record under the key, made by make() when there is none.
    template <class Make>
    Record& get(int32_t key, const Make& make) {
        Record*& record = slot(key);
        if (!record) {
            record = make();
            ++size_;
        }
        return *record;
    }
    // Disposes and removes the record under the key, if any.
    void remove(int32_t key);
    // Disposes every record; the map is already empty when the first one is disposed.
    void reset();
    void swap(RecordMap& other) {
        dense_.swap(other.dense_);
        sparse_.swap(other.sparse_);
        std::swap(size_, other.size_);
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Calls visit(key, record) in ascending key order.
    template <class Visit>
    void visit(const Visit& visit) const {
        KeySnapshot snapshot(*this);
        for (int32_t key : snapshot.keys()) {
            if (Record* record = find(key))
                visit(key, *record);
        }
    }
    // The keys filed, ascending, into out (emptied first).
    void keysInto(std::vector<int32_t>& out) const;

private:
    static bool IsDense(int32_t key) { return key >= 0 && key < DenseKeys; }
    Record*& slot(int32_t key) {
        if (!IsDense(key))
            return sparse_[key];
        const auto index = static_cast<size_t>(key);
        if (index >= dense_.size())
            dense_.resize(index + 1);
        return dense_[index];
    }

    std::vector<Record*> dense_;
    std::unordered_map<int32_t, Record*> sparse_;
    size_t size_ = 0;
};

template <class Record>
void RecordMap<Record>::remove(int32_t key) {
    Record* record = nullptr;
    if (IsDense(key)) {
        if (static_cast<size_t>(key) >= dense_.size())
            return;
        record = std::exchange(dense_[static_cast<size_t>(key)], nullptr);
    } else {
        auto it = sparse_.find(key);
        if (it == sparse_.end())
            return;
        record = it->second;
        sparse_.erase(it);
    }
    if (!record)
        return;
    --size_;
    record->dispose();
}

template <class Record>
void RecordMap<Record>::reset() {
    std::vector<Record*> dense;
    dense.swap(dense_);
    auto sparse = std::move(sparse_);
    sparse_.clear();
    size_ = 0;
    for (Record* record : dense) {
        if (record)
            record->dispose();
    }
    for (auto& entry : sparse) {
        if (entry.second)
            entry.second->dispose();
    }
    // The lists' storage goes with them: a set is reset as its pooled owner is disposed, which
    // keeps no storage of its own while it waits in the pool.
}

template <class Record>
void RecordMap<Record>::keysInto(std::vector<int32_t>& out) const {
    out.clear();
    for (size_t i = 0; i < dense_.size(); ++i) {
        if (dense_[i])
            out.push_back(static_cast<int32_t>(i));
    }
    if (sparse_.empty())
        return;
    for (const auto& entry : sparse_) {
        if (entry.second)
            out.push_back(entry.first);
    }
    std::sort(out.begin(), out.end());
}

}  // namespace match3
