#pragma once
// The indicator shown while the GPU context is restored. A loader may give a native object for
// the stage; the scene container places it and takes it off again. The application's loaders
// are LoaderFactory's (src/shell/loading/).

#include <memory>

#include "platform/Stage.h"

namespace kestrel {

class ILoader {
public:
    virtual ~ILoader() = default;
    // The native object to show on the stage, or none.
    virtual platform::INativeStageObject* getSprite() = 0;
    virtual void dispose() = 0;
};

class ILoaderFactory {
public:
    virtual ~ILoaderFactory() = default;
    virtual std::unique_ptr<ILoader> createLoader() = 0;
};

// Loaders that show nothing: no native object, nothing to release.
class WebLoaderFactory : public ILoaderFactory {
public:
    std::unique_ptr<ILoader> createLoader() override;
};

}  // namespace kestrel
