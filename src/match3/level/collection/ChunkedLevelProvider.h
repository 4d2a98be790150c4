#pragma once
// Levels from packed collections in the content store: "/levels/level-manifest" maps id
// ranges to chunks, "/levels/chunks/<chunk id>" holds the levels. The manifest is requested
// when the provider is made, a chunk when one of its levels is first asked for; manifest,
// chunks and level lookups are kept, so two asks for one level make one content request.
//
// A request that failed for a passing reason (the network, a timeout) is dropped from the
// cache, so the next ask tries again; a permanent failure (not found, a damaged file) stays.

#include <map>
#include <memory>
#include <string>

#include "match3/level/collection/LevelProvider.h"
#include "vfs/promise/DataRegistry.h"

namespace match3 {

class ChunkedLevelProvider : public LevelProvider {
public:
    static constexpr const char* ManifestPath = "/levels/level-manifest";
    static constexpr const char* ChunksPath = "/levels/chunks/";

    explicit ChunkedLevelProvider(std::shared_ptr<kestrel::DataRegistry> registry);

    void resolveLevel(std::shared_ptr<const LevelReference> reference, Callback callback) override;
    kestrel::PromisePtr resolveLevelHash(const std::string& id) override;

    // Whether a rejection is a passing one (an I/O failure other than "not found", a timeout).
    static bool IsTransient(const kestrel::Value& reason);

    struct State;

private:
    std::shared_ptr<State> s_;
};

}  // namespace match3
