#pragma once
// The owning map under the level's grid sets (cells, liquid records, borders, corners):
// records keyed by an int32 that each set derives from the spiral index of a position.
// Removing or resetting disposes the records. Visits go in ascending key order over a
// KeySnapshot, so records removed during a visit are skipped and records added are not
// visited.
//
// remove and reset need the record complete, so each set instantiates its map once in its
// own source file and declares that instantiation extern in its header; the set's header
// then needs no more than a forward declaration of the record.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "match3/level/KeySnapshot.h"

namespace match3 {

template <class Record>
class RecordMap {
public:
    RecordMap() = default;
    RecordMap(const RecordMap&) = delete;
    RecordMap& operator=(const RecordMap&) = delete;
    ~RecordMap() { reset(); }

    Record* find(int32_t key) const {
        auto it = records_.find(key);
        return it == records_.end() ? nullptr : it->second;
    }
    // The record under the key, made by make() when there is none.
    template <class Make>
    Record& get(int32_t key, const Make& make) {
        Record*& record = records_[key];
        if (!record)
            record = make();
        return *record;
    }
    // Disposes and removes the record under the key, if any.
    void remove(int32_t key);
    // Disposes every record; the map is already empty when the first one is disposed.
    void reset();
    void swap(RecordMap& other) { records_.swap(other.records_); }

    size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }

    // Calls visit(key, record) in ascending key order.
    template <class Visit>
    void visit(const Visit& visit) const {
        KeySnapshot snapshot(records_);
        for (int32_t key : snapshot.keys()) {
            auto it = records_.find(key);
            if (it != records_.end())
                visit(key, *it->second);
        }
    }

private:
    std::unordered_map<int32_t, Record*> records_;
};

template <class Record>
void RecordMap<Record>::remove(int32_t key) {
    auto it = records_.find(key);
    if (it == records_.end())
        return;
    Record* record = it->second;
    records_.erase(it);
    record->dispose();
}

template <class Record>
void RecordMap<Record>::reset() {
    auto records = std::move(records_);
    records_.clear();
    for (auto& entry : records)
        entry.second->dispose();
}

}  // namespace match3
