#pragma once
// The snapshot's zone indices: while a snapshot is written, every zone a record refers to gets
// an index from 0 in the order it is first met, and the zones are written once each, by index
// (list "zones"); while it is read, the table is built from that list first and answers an
// index with its zone, so a zone under several names or holders comes back shared. The table
// holds one reference on each zone until clear.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class EngineZone;

class ZoneNumbers {
public:
    ZoneNumbers() = default;
    ZoneNumbers(const ZoneNumbers&) = delete;
    ZoneNumbers& operator=(const ZoneNumbers&) = delete;
    ~ZoneNumbers() { clear(); }

    // The zone's index; a zone met again keeps its first one.
    int32_t getZoneID(EngineZone* zone);
    // None for an index that is not in the table.
    EngineZone* getZone(int32_t index) const;
    // A list "zones" with the bounds of each indexed zone, in index order.
    void save(kestrel::IStore& store) const;
    // Replaces the table with the zones of the list "zones".
    void read(kestrel::IRead& read);
    void clear();
    int32_t size() const { return static_cast<int32_t>(numbered_.size()); }

private:
    std::vector<EngineZone*> numbered_;
    std::unordered_map<const EngineZone*, int32_t> indexOf_;
};

}  // namespace match3
