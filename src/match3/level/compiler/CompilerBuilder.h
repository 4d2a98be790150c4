#pragma once
// Developer builds only: makes level compilers over a project folder, whose "data/levels"
// holds the level sources and the scripts beside them and whose "data/levels-script" holds
// the scripts all levels share.
#ifdef GEMVALE_DEVELOPER

#include <memory>
#include <string>

#include "match3/level/compiler/LevelCompiler.h"

namespace match3 {

class CompilerBuilder {
public:
    explicit CompilerBuilder(std::string repoRootPath) : root_(std::move(repoRootPath)) {}

    std::string getLevelsPath() const;
    std::string getScriptsPath() const;
    std::shared_ptr<ScriptCompiler> buildScriptCompiler() const;
    // A new compiler with a new script compiler, so nothing is shared between compilers.
    std::shared_ptr<LevelCompiler> buildLevelCompiler() const;

private:
    std::string root_;
};

}  // namespace match3

#endif
