#pragma once
// The error of a cancelled operation: "OperationCancelled", or "OperationCancelled[info]"
// when created with a non-empty info text. Keeps the token that caused it, if any.

#include <string>

#include "error/Error.h"
#include "promise/CancellationToken.h"

namespace kestrel {

class OperationCancelled : public Error {
public:
    explicit OperationCancelled(CancellationTokenPtr token = nullptr, const std::string& info = "");

    const CancellationTokenPtr& cancellationToken() const { return cancellationToken_; }

private:
    CancellationTokenPtr cancellationToken_;
};

}  // namespace kestrel
