#pragma once
// One level chunk: many levels in an on-disk hash table, so a level is found without reading
// the others. The chunk's bytes are kept for as long as the chunk lives; lookups are
// remembered, misses too.
//
//   0 "LCHN"  4 int32 version 1  8 int32 slot table offset  12 uint32 slots S (at least 1)
//   16 uint32 C1  20 uint32 C2
//   slot i at table + 12 i: int32 entry offset (0 or negative: empty), uint32 h1, uint32 h2
//   entry: id string, hash string, uint32 N, N level bytes
//
// An id's hashes are h = h * C + byte over its bytes with C1 and C2; its probe starts at
// h1 mod S and steps by 1 + h2 mod (S - 1), ending at an empty slot or back at its start.
// A header with another magic or version, S = 0, or a slot table outside the file raises
// "Invalid level chunk file."; an entry outside the file raises the RangeError naming it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/Value.h"
#include "utils/ByteArray.h"

namespace match3 {

class LevelChunk;

// One located entry; valid while its chunk lives.
struct ParsedLevel {
    const LevelChunk* chunk = nullptr;
    std::string levelID;
    std::string hash;
    int32_t dataOffset = 0;
    int32_t dataLength = 0;
};

class LevelChunk : public kestrel::Object {
public:
    static constexpr std::string_view Magic = "LCHN";
    static constexpr int32_t Version = 1;

    static std::shared_ptr<LevelChunk> Make(kestrel::ByteArray bytes);
    // The entry of the id, or null when the chunk lacks it.
    std::shared_ptr<const ParsedLevel> getLevel(std::string_view levelID);
    // The entry's bytes, written into out from its offset 0 (a new buffer when none is given).
    kestrel::ByteArray getLevelData(const ParsedLevel* level,
                                    kestrel::ByteArray* out = nullptr) const;

    uint32_t hashTableSize() const { return size_; }
    std::string className() const override { return "match3::LevelChunk"; }

private:
    explicit LevelChunk(kestrel::ByteArray bytes);
    // The entry offset of the id's slot, or -1.
    int64_t findHashOffset(std::string_view levelID) const;

    kestrel::ByteArray bytes_;
    int32_t tableOffset_ = 0;
    uint32_t size_ = 0;
    uint32_t c1_ = 0;
    uint32_t c2_ = 0;
    std::map<std::string, std::shared_ptr<const ParsedLevel>, std::less<>> parsedLevels_;
};

}  // namespace match3
