/*
 * Makes loaders that share one LoadingArt; a null art is replaced by already failed art, so
 * loaders never receive null.
 */
#include "shell/loading/LoaderFactory.h"

#include "shell/loading/LoaderOverlay.h"

namespace kestrel {

LoaderFactory::LoaderFactory(platform::IStage& stage, std::shared_ptr<const LoadingArt> art)
    : stage_(stage), art_(art ? std::move(art) : LoadingArt::Read(nullptr)) {}

std::unique_ptr<ILoader> LoaderFactory::createLoader() {
    return std::make_unique<LoaderOverlay>(stage_, art_);
}

}  // namespace kestrel
