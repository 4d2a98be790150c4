#pragma once
// What the local file operations share: the wait for a slot of the file system resource and
// the rule that the first outcome (success, failure or cancel) wins. Finishing withdraws a
// queued request, releases a held slot and marks the operation completed; every later event
// is ignored. An operation keeps itself alive from its start until it has finished.

#include <memory>

#include "promise/IResourceConsumer.h"
#include "promise/SharedResource.h"

namespace kestrel {

class FileOperation : public IResourceConsumer, public std::enable_shared_from_this<FileOperation> {
public:
    bool completed() const { return completed_; }

    void onResourceAcquired(SharedResource& resource, const SharedResourceRequest& request,
                            SharedResourceSlot slot) override;
    void onResourceRequestCanceled(SharedResource& resource,
                                   const SharedResourceRequest& request) override;

protected:
    FileOperation() = default;
    // Queues the request for a slot.
    void start();
    // The disk work, once the slot is granted.
    virtual void begin() = 0;
    // Claims the outcome: false when one was already reported. On true the caller reports and
    // then lets go of the operation with release().
    bool finishing();
    // Drops the operation's hold on itself; returns it so the caller keeps it for the report.
    std::shared_ptr<FileOperation> release();

private:
    bool completed_ = false;
    SharedResourcePtr resource_;
    SharedResourceRequest request_;
    SharedResourceSlot slot_;
    std::shared_ptr<FileOperation> self_;
};

}  // namespace kestrel
