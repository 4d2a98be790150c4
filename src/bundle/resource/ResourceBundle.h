#pragma once
// Resource bundles: one raw DEFLATE file declaring the textures, images, groups, sounds and
// audio bundles (and the display templates, text formats and atlases) of some libraries.
// Reading one makes the objects it declares and registers them with the application's
// collections (BundleReader reads, BundleBinder makes and registers).

#include "bundle/resource/ResourceBundleContext.h"
#include "promise/IPromise.h"
#include "utils/ByteArray.h"
#include "vfs/Path.h"

namespace kestrel {

class ResourceBundle {
public:
    // On the next drain of the asynchronous queue, reads the file, inflates it (at most the
    // context's cap) and parses it unless the context no longer wants it. Resolves with no
    // value once done, also when any step failed, which logs one error (sender "bundle",
    // "Bundle loading failed: $(err)").
    static PromisePtr Load(const ResourceBundleContext& context, const Path& path);
    // Reads an inflated bundle and registers its contents; raises on the first error.
    static void parse(const ResourceBundleContext& context, ByteArray data);
};

}  // namespace kestrel
