#include "match3/game/field/effect/NukeResources.h"

#include <cmath>

#include "error/Error.h"
#include "log/Logger.h"
#include "utils/ObjectUtil.h"

namespace match3 {

namespace {

[[noreturn]] void Refuse(const std::string& key, const std::string& rule) {
    throw kestrel::Error("'" + key + "' " + rule);
}

void RequirePositive(const char* key, double value) {
    if (!(value > 0 && std::isfinite(value)))
        Refuse(key, "must be above 0");
}

}  // namespace

void NukeRingConfig::parseData(const IConfigContext& context, const kestrel::Record& data) {
    Config::parseData(context, data);
    RequirePositive("RingWidth", RingWidth);
    RequirePositive("TextureLength", TextureLength);
    if (SplitPoints < 1 || SplitPoints > MaxSplitPoints)
        Refuse("SplitPoints", "must lie in 1 to 64");
}

void NukeConfig::parseData(const IConfigContext& context, const kestrel::Record& data) {
    Config::parseData(context, data);
    RequirePositive("Exp", Exp);
    if (!(AutoscrollChangeEnd >= AutoscrollChangeStart))
        Refuse("AutoscrollChangeEnd", "must not lie before 'AutoscrollChangeStart'");
    std::vector<NukeRingConfig> parsed;
    if (data.has("rings")) {
        const kestrel::ValueArray& list = *kestrel::ObjectUtil::RequireArray(data, "rings");
        parsed.reserve(list.size());
        for (const kestrel::Value& entry : list) {
            if (!entry.isRecord())
                throw kestrel::Error("An entry of 'rings' is not a table but " +
                                     std::string(entry.typeName()));
            parsed.emplace_back().parseData(context, *entry.asRecord());
        }
    }
    rings = std::move(parsed);
}

int32_t NukeConfig::segmentLength() const {
    const double whole = std::trunc(SegmentLength);
    if (!(std::abs(whole) < 2147483647.0))
        return 0;
    return static_cast<int32_t>(whole);
}

void NukeResources::initialize(const std::string& module, const GameConstants&,
                               kestrel::RenderDevice&, kestrel::TextureManager&, kestrel::LuaState&,
                               ResourceBuilder&) {
    kestrel::Log.debug("field-resources", "Initialized NukeResources from $(module)",
                       kestrel::Record{{"module", module}});
}

}  // namespace match3
