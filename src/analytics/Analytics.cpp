/*
 * Routes analytics calls to one shared sink, with a logging one as fallback.
 */
#include "analytics/Analytics.h"

#include "analytics/AnalyticsLog.h"

namespace kestrel {

std::shared_ptr<IAnalytics>& Analytics::Installed() {
    static std::shared_ptr<IAnalytics> installed;
    return installed;
}

IAnalytics& Analytics::Instance() {
    // Install may destroy the old sink, so do not keep this reference across it.
    if (auto& installed = Installed())
        return *installed;
    static AnalyticsLog logging;
    return logging;
}

void Analytics::Install(std::shared_ptr<IAnalytics> sink) {
    Installed() = std::move(sink);
}

bool Analytics::IsInstalled() {
    return Installed() != nullptr;
}

}  // namespace kestrel
