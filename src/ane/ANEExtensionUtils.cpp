/*
 * Bridges a native call's future to a promise through one listener that holds the resolver.
 */
#include "ane/ANEExtensionUtils.h"

#include "error/Error.h"
#include "promise/Promise.h"

namespace kestrel {

PromisePtr ANEExtensionUtils::Promisify(const ANEFuturePtr& future) {
    return Promise::Create([future](const std::shared_ptr<IPromiseResolver>& resolver) {
        if (!future)
            throw TypeError("Promisify: no future given");
        // A future that has already settled calls this listener at once, so settling first loses
        // nothing.
        future->listen([resolver](bool success, const Value& value) {
            if (success)
                resolver->resolve(value);
            else
                resolver->reject(value);
        });
    });
}

}  // namespace kestrel
