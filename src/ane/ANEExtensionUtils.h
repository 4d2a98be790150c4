#pragma once
// Helpers for the native-extension wrappers.

#include "ane/ANEFuture.h"
#include "promise/IPromise.h"

namespace kestrel {

struct ANEExtensionUtils {
    // A promise that settles like the future: its executor (at the next processing) listens
    // to the future and resolves with the value on success, rejects with it otherwise.
    static PromisePtr Promisify(const ANEFuturePtr& future);
};

}  // namespace kestrel
