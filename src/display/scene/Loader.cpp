#include "display/scene/Loader.h"

namespace kestrel {

namespace {

class BlankLoader : public ILoader {
public:
    platform::INativeStageObject* getSprite() override { return nullptr; }
    void dispose() override {}
};

}  // namespace

std::unique_ptr<ILoader> BlankLoaderFactory::createLoader() {
    return std::make_unique<BlankLoader>();
}

}  // namespace kestrel
