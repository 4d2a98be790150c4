/*
 * Chooses the loader class from the platform's flag at the moment of the call; a loader made
 * earlier stays as it is if the flag changes afterwards.
 */
#include "display/texture/TextureLoaderFactory.h"

#include "app/Platform.h"
#include "display/texture/BitmapFileTextureLoader.h"
#include "display/texture/ExternalTextureLoader.h"

namespace kestrel {

TextureLoaderPtr TextureLoaderFactory::Create(IVirtualFileSystem& vfs, const Path& path,
                                              int32_t format, bool forcePOT) {
    if (Platform::UseExternalImageLoader)
        return std::make_shared<ExternalTextureLoader>(vfs, path, format, forcePOT);
    return std::make_shared<BitmapFileTextureLoader>(vfs, path, format, forcePOT);
}

}  // namespace kestrel
