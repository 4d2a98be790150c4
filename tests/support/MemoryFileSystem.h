#pragma once
// An in-memory file system for tests: files by normalised path, a missing path reads as not
// found. Calls back inside readFile, or, with `deferred` set, when deliver() is called. With
// `namesAddresses` set, every path has the address "mem:" and the path.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vfs/IVirtualFileSystem.h"

namespace kestrel::testsupport {

class MemoryFileSystem : public IVirtualFileSystem {
public:
    std::map<std::string, ByteArray> files;
    bool deferred = false;
    std::vector<std::function<void()>> pending;
    bool namesAddresses = false;
    // Paths given to resolveURI.
    std::vector<std::string> resolved;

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
    std::optional<std::string> resolveURI(const Path& path) override {
        resolved.push_back(path.asNormalizedString());
        if (!namesAddresses)
            return std::nullopt;
        return "mem:" + path.asNormalizedString();
    }
    std::optional<std::string> resolveNativePath(const Path&) override { return std::nullopt; }
};

}  // namespace kestrel::testsupport
