/*
 * Gathers the entries of one listing and settles a promise with them at End. A not-found, canceled
 * or error callback rejects earlier, so the resolve at End then has no effect and entries received
 * before the failure never reach the caller. The adapter holds itself from Make to End, as the
 * listing gets only a plain reference.
 */
#include "vfs/promise/VFSReadDirectoryPromise.h"

#include "vfs/promise/VFSQueryStatsPromise.h"

namespace kestrel {

PromisePtr VFSReadDirectoryPromise::Read(IVirtualFileSystem& vfs, const Path& path) {
    auto adapter = Make();
    PromisePtr promise = adapter->promise_;
    vfs.readDirectory(path, *adapter);
    return promise;
}

std::shared_ptr<VFSReadDirectoryPromise> VFSReadDirectoryPromise::Make() {
    std::shared_ptr<VFSReadDirectoryPromise> adapter(new VFSReadDirectoryPromise);
    adapter->self_ = adapter;
    return adapter;
}

void VFSReadDirectoryPromise::onReadDirectoryNotFound(IVFSReadDirectoryOperation&) {
    promise_->reject(NotFound);
}

void VFSReadDirectoryPromise::onReadDirectoryCanceled(IVFSReadDirectoryOperation&) {
    promise_->reject(Canceled);
}

void VFSReadDirectoryPromise::onReadDirectoryError(IVFSReadDirectoryOperation&,
                                                   const KestrelError& error) {
    promise_->reject(Value::error(error));
}

void VFSReadDirectoryPromise::onReadDirectoryCursor(IVFSReadDirectoryOperation&,
                                                    const VFSFileStats& stats) {
    entries_.push_back(VFSQueryStatsPromise::ToValue(stats));
}

void VFSReadDirectoryPromise::onReadDirectoryEnd(IVFSReadDirectoryOperation&) {
    promise_->resolve(entries_);
    // Nothing may touch a member after this: the adapter may be gone.
    self_.reset();
}

}  // namespace kestrel
