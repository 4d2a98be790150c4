#pragma once
// Chooses the level provider: with a developer project folder, the development provider
// (logged as "Developer level provider: $(path)", sender "level-provider"), else the
// collections of the content store. A release build has no development provider: a project
// folder given to it is refused with "developer_build_only", naming the folder.

#include <memory>
#include <optional>
#include <string>

#include "match3/level/collection/LevelProvider.h"
#include "vfs/promise/DataRegistry.h"

namespace match3 {

struct LevelProviders {
    static std::unique_ptr<LevelProvider> Make(const std::optional<std::string>& projectPath,
                                               std::shared_ptr<kestrel::DataRegistry> registry);
};

}  // namespace match3
