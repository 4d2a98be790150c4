/*
 * Supplies a loader without a native object, so a context restore runs with no overlay to place or
 * remove.
 */
#include "display/scene/Loader.h"

namespace kestrel {

namespace {

class NoLoader : public ILoader {
public:
    platform::INativeStageObject* getSprite() override { return nullptr; }
    void dispose() override {}
};

}  // namespace

std::unique_ptr<ILoader> WebLoaderFactory::createLoader() {
    return std::make_unique<NoLoader>();
}

}  // namespace kestrel
