#include "adaptive/ui/WidgetDebugDraw.h"

#include <cstdint>

#include "adaptive/rx/DynamicValue.h"
#include "config/DeveloperData.h"
#include "display/render/Render2D.h"

namespace kestrel {

namespace {

struct Cache {
    WidgetDebugDraw::FlagReader reader;
    const Render2D* render = nullptr;
    int64_t frame = -1;
    bool enabled = false;
};

Cache& State() {
    static Cache cache;
    return cache;
}

}  // namespace

bool WidgetDebugDraw::Enabled(const Render2D& render) {
    Cache& cache = State();
    if (cache.render != &render || cache.frame != render.frameNumber()) {
        const std::optional<Value> value = cache.reader
                                               ? cache.reader("debug-draw")
                                               : DeveloperData::Instance().read("debug-draw");
        cache.render = &render;
        cache.frame = render.frameNumber();
        cache.enabled = value && DynamicValue::ToBool(*value);
    }
    return cache.enabled;
}

void WidgetDebugDraw::SetFlagReader(FlagReader reader) {
    Cache& cache = State();
    cache.reader = std::move(reader);
    cache.render = nullptr;
    cache.frame = -1;
}

}  // namespace kestrel
