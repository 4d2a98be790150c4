#pragma once
// The handle of one file system operation, valid from its Begin callback until its End. A file
// system takes a token with Make() when the operation starts and disposes of it right after
// End, after which the token may serve another operation.

#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class OperationToken final : public IVFSQueryFileStatsOperation,
                             public IVFSReadDirectoryOperation,
                             public IVFSReadFileOperation {
public:
    // A token from the process-wide free list (or a new one), not canceled.
    static OperationToken* Make();
    void cancel() override { canceled_ = true; }
    bool canceled() const { return canceled_; }
    // Back to the free list.
    void dispose();

    static size_t PoolIdleCount();

private:
    bool canceled_ = false;
};

}  // namespace kestrel
