/*
 * Tokens circulate through one process-wide pool: Make takes one and clears the cancel flag left
 * by its last use, and dispose returns it.
 */
#include "vfs/OperationToken.h"

#include "utils/FreeList.h"

namespace kestrel {

namespace {
FreeList<OperationToken>& Pool() {
    return FreeList<OperationToken>::Immortal();
}
}  // namespace

OperationToken* OperationToken::Make() {
    OperationToken* token = Pool().Take();
    token->canceled_ = false;
    return token;
}

void OperationToken::dispose() {
    Pool().Give(this);
}

size_t OperationToken::PoolIdleCount() {
    return Pool().idleCount();
}

}  // namespace kestrel
