#pragma once
// Developer builds only: levels straight from the project folder. The first request indexes
// the levels folder (every file whose extension is exactly ".match3", by its name without
// it; a folder holding an entry "_ignore" is skipped with everything below it); each request
// compiles its level with a fresh level compiler and hands over the compiled bytes with their
// SHA-1 (lower-case hex) as the level's hash.
#ifdef GEMVALE_DEVELOPER

#include <map>
#include <memory>
#include <string>

#include "match3/level/collection/LevelProvider.h"
#include "match3/level/compiler/CompilerBuilder.h"

namespace match3 {

class DevLevelProvider : public LevelProvider {
public:
    explicit DevLevelProvider(CompilerBuilder builder) : builder_(std::move(builder)) {}

    // No reference raises KestrelError "level-provider" "invalid level reference"; one without
    // an id logs "Hashes not yet supported on dev provider" and is asked like any other; an id
    // not in the index is answered before this returns.
    void resolveLevel(std::shared_ptr<const LevelReference> reference, Callback callback) override;
    kestrel::PromisePtr resolveLevelHash(const std::string& id) override;

    // Folders deeper than this below the levels folder are not walked.
    static constexpr int MaxDepth = 64;

private:
    void buildIndex();

    CompilerBuilder builder_;
    bool indexed_ = false;
    std::map<std::string, std::string> levelsIndex_;
};

}  // namespace match3

#endif
