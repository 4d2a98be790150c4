/*
 * Loads a bundle as a chain of queued read, inflate, parse and bind, where each way out of the
 * callbacks resolves the same promise with an empty value. Callers therefore learn that loading
 * ended, not whether it succeeded.
 */
#include "bundle/resource/ResourceBundle.h"

#include "async/Async.h"
#include "bundle/resource/BundleBinder.h"
#include "bundle/resource/BundleReader.h"
#include "data/Zlib.h"
#include "log/Logger.h"
#include "promise/Promise.h"
#include "vfs/promise/VFSReadFilePromise.h"

namespace kestrel {
namespace {

void logFailure(const Value& reason) {
    Log.error("bundle", "Bundle loading failed: $(err)", Record{{"err", reason}});
}

}  // namespace

PromisePtr ResourceBundle::Load(const ResourceBundleContext& context, const Path& path) {
    PromisePtr done = Promise::Create();
    // The context is captured by value, which copies wanted and the cap, but its references still
    // point at the caller's services.
    Async::Instance().register_once([context, path, done] {
        VFSReadFilePromise::Read(context.vfs, path)
            ->then(
                [context, done](const Value& file) {
                    // Asked before inflating, so an unwanted file costs no more than its read.
                    if (context.wanted && !context.wanted()) {
                        done->resolve(Value());
                        return Value();
                    }
                    try {
                        parse(context, Zlib::inflateRaw(*file.asBytes(), context.inflateCap));
                    } catch (...) {
                        logFailure(Value(std::current_exception()));
                    }
                    done->resolve(Value());
                    return Value();
                },
                [done](const Value& reason) {
                    logFailure(reason);
                    done->resolve(Value());
                    return Value();
                });
    });
    return done;
}

void ResourceBundle::parse(const ResourceBundleContext& context, ByteArray data) {
    // The whole bundle is read before binding starts, so an error while reading registers nothing.
    const BundleContent content = BundleReader::Read(data);
    BundleBinder(context, content).bind();
}

}  // namespace kestrel
