#pragma once
// One file read as a promise: resolved with the adapter's own copy of the bytes (read position
// 0), rejected with "not_found", "cancel", the file system's KestrelError, or "unknown reason"
// when the read ends without an outcome. The first outcome wins.

#include <memory>

#include "promise/Promise.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class VFSReadFilePromise : public IVFSReadFileCallback {
public:
    // Starts the read; the adapter lives until the read's End.
    static PromisePtr Read(IVirtualFileSystem& vfs, const Path& path);
    // An adapter that keeps itself alive until End, for callers that pass it to readFile.
    static std::shared_ptr<VFSReadFilePromise> Make();
    const PromisePtr& getPromise() const { return promise_; }

    void onReadFileBegin(IVFSReadFileOperation&) override {}
    void onReadFileNotFound(IVFSReadFileOperation&) override;
    void onReadFileCanceled(IVFSReadFileOperation&) override;
    void onReadFileError(IVFSReadFileOperation&, const KestrelError& error) override;
    void onReadFileReady(IVFSReadFileOperation&, const ByteArray& data) override;
    void onReadFileEnd(IVFSReadFileOperation&) override;

private:
    VFSReadFilePromise() = default;
    PromisePtr promise_ = Promise::Create();
    std::shared_ptr<VFSReadFilePromise> self_;
};

}  // namespace kestrel
