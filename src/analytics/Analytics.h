#pragma once
// The process-wide analytics sink. The host session installs it once at start-up; until then
// every operation goes to a sink that logs it (sender "analytics").

#include <memory>

#include "analytics/IAnalytics.h"

namespace kestrel {

class Analytics {
public:
    // The installed sink, or the logging one while none is installed.
    static IAnalytics& Instance();
    // Installs the sink; null goes back to logging.
    static void Install(std::shared_ptr<IAnalytics> sink);
    // Whether a sink other than the logging one is installed.
    static bool IsInstalled();

private:
    static std::shared_ptr<IAnalytics>& Installed();
};

}  // namespace kestrel
