#pragma once
// One listing as a promise: resolved at End with the entries received (records of "name",
// "modificationTime" and "kind", in the order received; possibly none), rejected with
// "not_found", "canceled" or the file system's KestrelError.

#include <memory>

#include "promise/Promise.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class VFSReadDirectoryPromise : public IVFSReadDirectoryCallback {
public:
    static constexpr const char* NotFound = "not_found";
    static constexpr const char* Canceled = "canceled";

    static PromisePtr Read(IVirtualFileSystem& vfs, const Path& path);
    static std::shared_ptr<VFSReadDirectoryPromise> Make();
    const PromisePtr& getPromise() const { return promise_; }

    void onReadDirectoryBegin(IVFSReadDirectoryOperation&) override {}
    void onReadDirectoryNotFound(IVFSReadDirectoryOperation&) override;
    void onReadDirectoryCanceled(IVFSReadDirectoryOperation&) override;
    void onReadDirectoryError(IVFSReadDirectoryOperation&, const KestrelError& error) override;
    void onReadDirectoryCursor(IVFSReadDirectoryOperation&, const VFSFileStats& stats) override;
    void onReadDirectoryEnd(IVFSReadDirectoryOperation&) override;

private:
    VFSReadDirectoryPromise() = default;
    PromisePtr promise_ = Promise::Create();
    ValueArray entries_;
    std::shared_ptr<VFSReadDirectoryPromise> self_;
};

}  // namespace kestrel
