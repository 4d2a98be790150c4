/*
 * Answers the editor's file operations where there are no files. Queries and dialogs run their
 * callback inside the call, so a caller must be ready for the answer before the call returns and
 * cannot count on it coming later. The path operations throw instead of giving a made-up path.
 */
#include "match3/editor/fs/EditorNullFS.h"

#include "error/Error.h"

namespace match3 {

namespace {

// Being noreturn lets the functions with a result end in this call without a return statement.
[[noreturn]] void notSupported() {
    throw kestrel::Error("not supported");
}

}  // namespace

void EditorNullFS::queryFileStats(const std::string&, StatsCallback callback) {
    if (callback)
        callback(EditorFileCodes::NotFound, nullptr);
}

void EditorNullFS::browseForOpenLevel(const std::string&, PathCallback callback) {
    if (callback)
        callback(std::nullopt);
}

void EditorNullFS::browseForSaveLevel(const std::string&, PathCallback callback) {
    if (callback)
        callback(std::nullopt);
}

void EditorNullFS::copyContents(const std::string&, const std::string&) {
    notSupported();
}
std::string EditorNullFS::getParentDirectory(const std::string&) {
    notSupported();
}
std::string EditorNullFS::resolvePath(const std::string&, const std::string&) {
    notSupported();
}
std::optional<std::string> EditorNullFS::getRelativePath(const std::string&, const std::string&) {
    notSupported();
}
void EditorNullFS::createFile(const std::string&) {
    notSupported();
}
void EditorNullFS::editExternally(const std::string&) {
    notSupported();
}

}  // namespace match3
