#pragma once
// The editor's file system where there are no files (a browser page): stats answer
// "not_found" at once, dialogs answer none at once, reads and writes give false and call
// nothing, and the path operations raise kestrel::Error "not supported".

#include "match3/editor/fs/IEditorFileSystem.h"

namespace match3 {

class EditorNullFS : public IEditorFileSystem {
public:
    void queryFileStats(const std::string& path, StatsCallback callback) override;
    void browseForOpenLevel(const std::string& defaultPath, PathCallback callback) override;
    void browseForSaveLevel(const std::string& defaultPath, PathCallback callback) override;
    bool hasSystemBrowseDialog() override { return false; }
    bool writeFileContentsSync(const std::string&, const kestrel::ByteArray&,
                               const WriteCallback&) override {
        return false;
    }
    bool readFileContentsSync(const std::string&, const ReadCallback&) override { return false; }
    bool isDirectory(const std::string&) override { return false; }
    bool isExists(const std::string&) override { return false; }
    bool createDirectory(const std::string&) override { return false; }
    void copyContents(const std::string& fromPath, const std::string& toPath) override;
    std::string getParentDirectory(const std::string& path) override;
    std::string resolvePath(const std::string& dir, const std::string& name) override;
    std::optional<std::string> getRelativePath(const std::string& path,
                                               const std::string& relativeTo) override;
    void createFile(const std::string& path) override;
    void editExternally(const std::string& path) override;
};

}  // namespace match3
