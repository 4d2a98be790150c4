#pragma once
// Makes a texture on a device: a promise of its id, or of 0 when it made none. A loader never
// rejects: it logs its failure and gives 0. It may be asked again after every context loss.

#include <memory>

#include "promise/Promise.h"

namespace kestrel {

class RenderDevice;

class ITextureLoader {
public:
    virtual ~ITextureLoader() = default;
    virtual PromisePtr load(RenderDevice& device) = 0;
};

using TextureLoaderPtr = std::shared_ptr<ITextureLoader>;

}  // namespace kestrel
