/*
 * Each status is a function-local static, built once at first use, so its address identifies it
 * everywhere.
 */
#include "display/resource/LoadableResourceStatus.h"

namespace kestrel {

const LoadableResourceStatus* LoadableResourceStatus::Ready() {
    static const LoadableResourceStatus ready("ready");
    return &ready;
}

const LoadableResourceStatus* LoadableResourceStatus::Released() {
    static const LoadableResourceStatus released("released");
    return &released;
}

}  // namespace kestrel
