/*
 * Carries a file operation from the queue for a disk slot to its single outcome. start() asks for
 * the slot, the grant leads to begin(), and a subclass ends with finishing() followed by
 * release().
 */
#include "vfs/file/FileOperation.h"

#include "promise/Priority.h"
#include "vfs/file/FileSystemResource.h"

namespace kestrel {

void FileOperation::start() {
    // The object must already be owned by a shared_ptr, so start() cannot be called from a
    // constructor.
    self_ = shared_from_this();
    resource_ = FileSystemResource::Get();
    request_ = resource_->request(this, Priority::NORMAL, 1);
}

void FileOperation::onResourceAcquired(SharedResource&, const SharedResourceRequest&,
                                       SharedResourceSlot slot) {
    request_ = SharedResourceRequest();
    slot_ = slot;
    // A slot granted after the outcome goes straight back, without any disk work.
    if (completed_) {
        slot_.release();
        return;
    }
    begin();
}

void FileOperation::onResourceRequestCanceled(SharedResource&, const SharedResourceRequest&) {
    request_ = SharedResourceRequest();
}

bool FileOperation::finishing() {
    if (completed_)
        return false;
    // Set before cancelling and releasing, so a call that comes back in from either finds the
    // outcome taken.
    completed_ = true;
    request_.cancel();
    if (slot_.held())
        slot_.release();
    return true;
}

std::shared_ptr<FileOperation> FileOperation::release() {
    return std::move(self_);
}

}  // namespace kestrel
