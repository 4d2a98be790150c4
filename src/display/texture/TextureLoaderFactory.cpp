#include "display/texture/TextureLoaderFactory.h"

#include "app/Platform.h"
#include "display/texture/BitmapFileTextureLoader.h"
#include "error/KestrelError.h"

namespace kestrel {

TextureLoaderPtr TextureLoaderFactory::Create(IVirtualFileSystem& vfs, const Path& path,
                                              int32_t format, bool forcePOT) {
    if (Platform::UseExternalImageLoader)
        throw KestrelError("external_image_loader",
                           "External image loading is not built (texture $(path))",
                           std::make_shared<Record>(Record{{"path", path.asNormalizedString()}}));
    return std::make_shared<BitmapFileTextureLoader>(vfs, path, format, forcePOT);
}

}  // namespace kestrel
