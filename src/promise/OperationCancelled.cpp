/*
 * Composes the message for Error and takes over the token pointer, which may be null.
 */
#include "promise/OperationCancelled.h"

namespace kestrel {

OperationCancelled::OperationCancelled(CancellationTokenPtr token, const std::string& info)
    : Error(info.empty() ? "OperationCancelled" : "OperationCancelled[" + info + "]"),
      cancellationToken_(std::move(token)) {}

}  // namespace kestrel
