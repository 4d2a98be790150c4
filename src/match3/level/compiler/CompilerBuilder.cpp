/*
 * Derives the source folders from root_ and wires up compilers over them, keeping none of what it
 * builds.
 */
#include "match3/level/compiler/CompilerBuilder.h"

#ifdef GEMVALE_DEVELOPER

#include "platform/LocalFiles.h"

namespace match3 {

using kestrel::platform::LocalFiles;

std::string CompilerBuilder::getLevelsPath() const {
    return LocalFiles::Join(LocalFiles::Join(root_, "data"), "levels");
}

std::string CompilerBuilder::getScriptsPath() const {
    return LocalFiles::Join(LocalFiles::Join(root_, "data"), "levels-script");
}

std::shared_ptr<ScriptCompiler> CompilerBuilder::buildScriptCompiler() const {
    // The shared scripts folder goes first and the levels folder second; both are plain strings,
    // so swapping them would still compile.
    return std::make_shared<ScriptCompiler>(getScriptsPath(), getLevelsPath());
}

std::shared_ptr<LevelCompiler> CompilerBuilder::buildLevelCompiler() const {
    return std::make_shared<LevelCompiler>(getLevelsPath(), buildScriptCompiler());
}

}  // namespace match3

#endif
