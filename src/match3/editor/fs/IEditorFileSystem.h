#pragma once
// How the level editor reaches files: the open and save dialogs, whole-file reads and writes,
// the working file's time, and the path operations of template and script lookup. Paths are
// native path texts. The desktop form works on the platform's local files; the null form
// (a browser page) has none.
//
// Callbacks get the codes "ok", "error" (with the platform's error text) and "not_found".
// Only the stats answer and the dialogs come later; every other callback runs before its call
// returns. The records handed to a callback are valid only during the call.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "utils/ByteArray.h"

namespace match3 {

struct EditorFileCodes {
    static constexpr const char* Ok = "ok";
    static constexpr const char* Error = "error";
    static constexpr const char* NotFound = "not_found";
};

// A file's modification time in whole seconds since 1970.
struct EditorFileStats {
    int64_t timestamp = 0;
};

struct EditorFileWrite {
    int64_t timestamp = 0;
    // The platform's error with "error".
    std::string error;
};

struct EditorFileRead {
    // With "ok": the file system's shared buffer, overwritten by the next read.
    const kestrel::ByteArray* content = nullptr;
    int64_t timestamp = 0;
    std::string error;
};

class IEditorFileSystem {
public:
    // data is none unless the code is "ok".
    using StatsCallback = std::function<void(const std::string& code, const EditorFileStats* data)>;
    using PathCallback = std::function<void(const std::optional<std::string>& path)>;
    using WriteCallback =
        std::function<void(const std::string& code, const EditorFileWrite& response)>;
    using ReadCallback = std::function<void(const std::string& path, const std::string& code,
                                            const EditorFileRead& result)>;

    virtual ~IEditorFileSystem() = default;

    virtual void queryFileStats(const std::string& path, StatsCallback callback) = 0;
    virtual void browseForOpenLevel(const std::string& defaultPath, PathCallback callback) = 0;
    virtual void browseForSaveLevel(const std::string& defaultPath, PathCallback callback) = 0;
    virtual bool hasSystemBrowseDialog() = 0;
    virtual bool writeFileContentsSync(const std::string& path, const kestrel::ByteArray& data,
                                       const WriteCallback& callback) = 0;
    virtual bool readFileContentsSync(const std::string& path, const ReadCallback& callback) = 0;
    virtual bool isDirectory(const std::string& path) = 0;
    virtual bool isExists(const std::string& path) = 0;
    virtual bool createDirectory(const std::string& path) = 0;
    virtual void copyContents(const std::string& fromPath, const std::string& toPath) = 0;
    virtual std::string getParentDirectory(const std::string& path) = 0;
    virtual std::string resolvePath(const std::string& dir, const std::string& name) = 0;
    // None when no relative path exists.
    virtual std::optional<std::string> getRelativePath(const std::string& path,
                                                       const std::string& relativeTo) = 0;
    virtual void createFile(const std::string& path) = 0;
    virtual void editExternally(const std::string& path) = 0;
};

}  // namespace match3
