/*
 * Picks the level source once, from the project path and the build kind. The registry is used only
 * by the chunked provider; the developer branch leaves it untouched.
 */
#include "match3/level/collection/LevelProviders.h"

#include "error/KestrelError.h"
#include "log/Logger.h"
#include "match3/level/collection/ChunkedLevelProvider.h"
#ifdef GEMVALE_DEVELOPER
#include "match3/level/collection/DevLevelProvider.h"
#endif

namespace match3 {

std::unique_ptr<LevelProvider> LevelProviders::Make(
    const std::optional<std::string>& projectPath,
    std::shared_ptr<kestrel::DataRegistry> registry) {
    // An empty path counts as no project folder, so it selects the chunked provider in both build
    // kinds and never raises the error below.
    if (projectPath && !projectPath->empty()) {
#ifdef GEMVALE_DEVELOPER
        kestrel::Log.info("level-provider", "Developer level provider: $(path)",
                          kestrel::Record{{"path", *projectPath}});
        return std::make_unique<DevLevelProvider>(CompilerBuilder(*projectPath));
#else
        throw kestrel::KestrelError(
            "developer_build_only", "Levels from the project folder $(path) need a developer build",
            std::make_shared<kestrel::Record>(kestrel::Record{{"path", *projectPath}}));
#endif
    }
    return std::make_unique<ChunkedLevelProvider>(std::move(registry));
}

}  // namespace match3
