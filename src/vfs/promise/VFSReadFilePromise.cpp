/*
 * Bridges one file read to a promise, with an adapter that holds itself from Make until End.
 * Whichever callback comes first decides the outcome: an error reported after Ready changes
 * nothing.
 */
#include "vfs/promise/VFSReadFilePromise.h"

#include "utils/ByteArray.h"

namespace kestrel {

PromisePtr VFSReadFilePromise::Read(IVirtualFileSystem& vfs, const Path& path) {
    auto adapter = Make();
    PromisePtr promise = adapter->promise_;
    vfs.readFile(path, *adapter);
    return promise;
}

std::shared_ptr<VFSReadFilePromise> VFSReadFilePromise::Make() {
    std::shared_ptr<VFSReadFilePromise> adapter(new VFSReadFilePromise);
    adapter->self_ = adapter;
    return adapter;
}

void VFSReadFilePromise::onReadFileNotFound(IVFSReadFileOperation&) {
    promise_->reject("not_found");
}

void VFSReadFilePromise::onReadFileCanceled(IVFSReadFileOperation&) {
    promise_->reject("cancel");
}

void VFSReadFilePromise::onReadFileError(IVFSReadFileOperation&, const KestrelError& error) {
    promise_->reject(Value::error(error));
}

void VFSReadFilePromise::onReadFileReady(IVFSReadFileOperation&, const ByteArray& data) {
    // A new array, so the promised bytes do not depend on data once the callback returns.
    promise_->resolve(std::make_shared<ByteArray>(data.bytes()));
}

void VFSReadFilePromise::onReadFileEnd(IVFSReadFileOperation&) {
    // Takes effect only when no callback before it settled the promise.
    promise_->reject("unknown reason");
    self_.reset();
}

}  // namespace kestrel
