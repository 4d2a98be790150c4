/*
 * Finds levels in a chunk's bytes by double hashing and copies their data out on request. The
 * constructor checks the header and the slot table's bounds once, and findHashOffset relies on
 * that for its divisions and slot reads. getLevel turns a hit into a ParsedLevel, which holds
 * offsets rather than data, and keeps the answer in parsedLevels_. getLevelData later cuts the
 * bytes at those offsets without checking them again, so it depends on the checks getLevel made.
 */
#include "match3/level/collection/LevelChunk.h"

#include "error/KestrelError.h"
#include "log/Logger.h"
#include "match3/level/collection/CollectionFormat.h"

namespace match3 {

using kestrel::Record;

namespace {

[[noreturn]] void Invalid() {
    throw kestrel::KestrelError("invalid_level_chunk", "Invalid level chunk file.");
}

}  // namespace

std::shared_ptr<LevelChunk> LevelChunk::Make(kestrel::ByteArray bytes) {
    return std::shared_ptr<LevelChunk>(new LevelChunk(std::move(bytes)));
}

LevelChunk::LevelChunk(kestrel::ByteArray bytes) : bytes_(std::move(bytes)) {
    if (bytes_.length() < 24 || bytes_.view().substr(0, 4) != Magic ||
        CollectionFormat::IntAt(bytes_, 4) != Version)
        Invalid();
    tableOffset_ = CollectionFormat::IntAt(bytes_, 8);
    size_ = CollectionFormat::UintAt(bytes_, 12);
    c1_ = CollectionFormat::UintAt(bytes_, 16);
    c2_ = CollectionFormat::UintAt(bytes_, 20);
    // The sum is 64-bit so that a huge slot count cannot wrap: 357913942 slots take 4294967304
    // bytes, which 32 bits would show as 8. Zero slots are refused because the probe divides by
    // size_.
    if (size_ == 0 || tableOffset_ < 0 ||
        static_cast<uint64_t>(tableOffset_) + uint64_t{12} * size_ > bytes_.length())
        Invalid();
}

int64_t LevelChunk::findHashOffset(std::string_view levelID) const {
    const uint32_t h1 = CollectionFormat::ComputeHash(levelID, c1_);
    const uint32_t h2 = CollectionFormat::ComputeHash(levelID, c2_);
    const uint32_t start = h1 % size_;
    // The step lies between 1 and size_ - 1, so the probe moves on each time; a single slot gets
    // 1, since a remainder by 0 is undefined. With 7 slots, h1 = 23 and h2 = 10 give start 2 and
    // step 5, visiting 2, 0, 5, 3, 1, 6, 4.
    const uint32_t step = size_ > 1 ? 1 + h2 % (size_ - 1) : 1;
    kestrel::Log.info(
        "LevelChunk",
        "Finding level ID $(level) in hash table with index $(index) and step $(step).",
        Record{{"level", levelID}, {"index", start}, {"step", step}});
    uint32_t i = start;
    do {
        kestrel::Log.info("LevelChunk", "Checking index $(index) for level ID $(level).",
                          Record{{"index", i}, {"level", levelID}});
        const int64_t slot = int64_t{tableOffset_} + int64_t{12} * i;
        const int32_t entry = CollectionFormat::IntAt(bytes_, slot);
        if (entry <= 0)
            return -1;
        // The stored hashes rule out other ids without reading their strings; the id is still
        // compared, because two ids can share both hashes.
        if (CollectionFormat::UintAt(bytes_, slot + 4) == h1 &&
            CollectionFormat::UintAt(bytes_, slot + 8) == h2 &&
            CollectionFormat::CompareStringLexLengthFirst(levelID, bytes_, entry) == 0) {
            kestrel::Log.info("LevelChunk", "Level ID $(level) found at offset $(offset).",
                              Record{{"level", levelID}, {"offset", entry}});
            return entry;
        }
        i = static_cast<uint32_t>((uint64_t{i} + step) % size_);
    } while (i != start);
    kestrel::Log.warning("LevelChunk", "Level ID $(level) not found in hash table.",
                         Record{{"level", levelID}});
    return -1;
}

std::shared_ptr<const ParsedLevel> LevelChunk::getLevel(std::string_view levelID) {
    // A stored null is a remembered miss. A lookup that raised an error stored nothing, so the
    // next call reads the entry again.
    if (auto it = parsedLevels_.find(levelID); it != parsedLevels_.end())
        return it->second;
    std::shared_ptr<const ParsedLevel> found;
    const int64_t entry = findHashOffset(levelID);
    if (entry >= 0) {
        int64_t at = 0;
        std::string id = CollectionFormat::StringAt(bytes_, entry, &at);
        if (id != levelID)
            throw kestrel::KestrelError(
                "level_id_mismatch",
                "Level ID mismatch: expected " + std::string(levelID) + ", got " + id);
        std::string hash = CollectionFormat::StringAt(bytes_, at, &at);
        const uint32_t length = CollectionFormat::UintAt(bytes_, at);
        at += 4;
        // The length must also fit the int32 dataLength, hence the first limit.
        if (length > 0x7fffffffu || static_cast<uint64_t>(at) + length > bytes_.length())
            throw kestrel::RangeError("level " + id + " of " + std::to_string(length) +
                                      " bytes at offset " + std::to_string(at) +
                                      " runs past the chunk's end");
        auto parsed = std::make_shared<ParsedLevel>();
        parsed->chunk = this;
        parsed->levelID = std::move(id);
        parsed->hash = std::move(hash);
        parsed->dataOffset = static_cast<int32_t>(at);
        parsed->dataLength = static_cast<int32_t>(length);
        found = parsed;
    }
    parsedLevels_.emplace(std::string(levelID), found);
    return found;
}

kestrel::ByteArray LevelChunk::getLevelData(const ParsedLevel* level,
                                            kestrel::ByteArray* out) const {
    if (!level)
        throw kestrel::Error("Parsed level is null");
    kestrel::ByteArray data(std::vector<uint8_t>(
        bytes_.data() + level->dataOffset, bytes_.data() + level->dataOffset + level->dataLength));
    if (out) {
        out->setPosition(0);
        out->writeBytes(data);
        return *out;
    }
    return data;
}

}  // namespace match3
