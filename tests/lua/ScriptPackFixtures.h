/*
 * Builds script packs in memory for tests. PackWriter appends to one buffer in call order and
 * checks nothing, so a caller can lay out a well-formed pack or a deliberately broken one. The
 * buffer can be read as it stands or compressed as a pack file.
 */
#pragma once
// Test helpers that write script packs, and the in-memory file system to read them from.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/JsonText.h"
#include "data/Zlib.h"
#include "support/MemoryFileSystem.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel::luatest {

// The inflated content of a pack, built chunk by chunk.
class PackWriter {
public:
    PackWriter() { bytes_.writeUTFBytes("LUAP"); }
    PackWriter& preload(const ValueArray& names) {
        std::string json = JsonText::compact(Value(names));
        bytes_.writeUTFBytes("GRPH");
        bytes_.writeInt(static_cast<int32_t>(json.size()), Endian::LittleEndian);
        bytes_.writeUTFBytes(json);
        return *this;
    }
    PackWriter& chunkId(const std::string& id) {
        bytes_.writeUTFBytes(id);
        return *this;
    }
    PackWriter& data() { return chunkId("DATA"); }
    // Lengths are byte counts, little-endian, each ahead of its text. script("a.lua", "xy") writes
    // 5 in two bytes, the path, 2 in four bytes, then "xy": 13 bytes. A path must fit in 65535
    // bytes.
    PackWriter& script(const std::string& path, const std::string& chunk) {
        bytes_.writeUnsignedShort(static_cast<uint16_t>(path.size()), Endian::LittleEndian);
        bytes_.writeUTFBytes(path);
        bytes_.writeInt(static_cast<int32_t>(chunk.size()), Endian::LittleEndian);
        bytes_.writeUTFBytes(chunk);
        return *this;
    }
    PackWriter& raw(const std::string& bytes) {
        bytes_.writeUTFBytes(bytes);
        return *this;
    }
    const ByteArray& content() const { return bytes_; }
    ByteArray file() const { return Zlib::compress(bytes_); }

private:
    ByteArray bytes_;
};

using MemoryFileSystem = testsupport::MemoryFileSystem;

}  // namespace kestrel::luatest
