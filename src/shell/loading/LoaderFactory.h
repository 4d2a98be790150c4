#pragma once
// The scene container's loaders of the application: each a new LoaderOverlay on the stage,
// over the loading pictures (none given: the overlay warns that they are missing).

#include <memory>

#include "display/scene/Loader.h"
#include "platform/Stage.h"
#include "shell/loading/LoadingArt.h"

namespace kestrel {

class LoaderFactory : public ILoaderFactory {
public:
    // The stage must outlive the factory and its loaders.
    LoaderFactory(platform::IStage& stage, std::shared_ptr<const LoadingArt> art);
    std::unique_ptr<ILoader> createLoader() override;

private:
    platform::IStage& stage_;
    std::shared_ptr<const LoadingArt> art_;
};

}  // namespace kestrel
