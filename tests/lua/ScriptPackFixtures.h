#pragma once
// Test helpers that write script packs, and an in-memory file system to read them from.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/JsonText.h"
#include "data/Zlib.h"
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

// Files by normalised path; a missing path reads as not found. Calls back inside readFile,
// or, with `deferred` set, when deliver() is called.
class MemoryFileSystem : public IVirtualFileSystem {
public:
    std::map<std::string, ByteArray> files;
    bool deferred = false;
    std::vector<std::function<void()>> pending;

    void deliver() {
        auto calls = std::move(pending);
        pending.clear();
        for (auto& call : calls)
            call();
    }

    class Operation : public IVFSReadFileOperation {
    public:
        void cancel() override {}
    };

    void readFile(const Path& path, IVFSReadFileCallback& callback) override {
        if (deferred) {
            pending.push_back([this, path, &callback] {
                deferred = false;
                readFile(path, callback);
                deferred = true;
            });
            return;
        }
        Operation op;
        callback.onReadFileBegin(op);
        auto found = files.find(path.asNormalizedString());
        if (found == files.end())
            callback.onReadFileNotFound(op);
        else
            callback.onReadFileReady(op, found->second);
        callback.onReadFileEnd(op);
    }
    void readDirectory(const Path&, IVFSReadDirectoryCallback&) override {}
    void queryFileStats(const Path&, IVFSQueryFileStatsCallback&) override {}
    std::optional<std::string> resolveURI(const Path&) override { return std::nullopt; }
    std::optional<std::string> resolveNativePath(const Path&) override { return std::nullopt; }
};

}  // namespace kestrel::luatest
