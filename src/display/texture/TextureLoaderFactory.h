#pragma once
// The loader of a texture file: from the content file system, or, where the host loads images
// itself (Platform::UseExternalImageLoader), through the external image service by address.

#include "display/texture/ITextureLoader.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class TextureLoaderFactory {
public:
    static TextureLoaderPtr Create(IVirtualFileSystem& vfs, const Path& path, int32_t format,
                                   bool forcePOT);
};

}  // namespace kestrel
