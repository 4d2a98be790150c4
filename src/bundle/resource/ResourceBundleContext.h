#pragma once
// What reading a bundle fills and reads through: the application's collections and services.
// The caller keeps them alive while a read is in progress.

#include <cstddef>
#include <functional>

#include "data/Zlib.h"

namespace kestrel {

class AudioCollection;
class DisplayCollection;
class IVirtualFileSystem;
class ImageManager;
class RenderDevice;
class ResourceRegistry;
class ResourceTagSet;
class TextureManager;

struct ResourceBundleContext {
    RenderDevice& device;
    IVirtualFileSystem& vfs;
    ResourceRegistry& resourceRegistry;
    ResourceTagSet& tags;
    DisplayCollection& display;
    TextureManager& textureManager;
    ImageManager& imageManager;
    AudioCollection& audio;
    // The most bytes a bundle file may inflate to.
    size_t inflateCap = Zlib::DefaultInflateCap;
    // Set: asked when the file has been read; false drops it unparsed, as when the run that
    // asked for it ended before the read did.
    std::function<bool()> wanted = nullptr;
};

}  // namespace kestrel
