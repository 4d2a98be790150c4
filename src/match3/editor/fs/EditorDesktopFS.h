#pragma once
// The editor's file system on a desktop: the platform's local files, its file dialog and
// opening a file in the system's default application ("xdg-open", started without a shell).
//
// Reads fill one shared buffer, so the bytes handed to a read callback stay valid only until
// the next read. A stats query is a pooled record queued on the asynchronous queue, so its
// answer never comes inside the call; destroying the file system drops queued answers. A
// write into a folder that does not exist creates the folder first, and a write never
// touches the old file until the new one is complete.

#include <functional>
#include <memory>
#include <vector>

#include "async/Async.h"
#include "match3/editor/fs/IEditorFileSystem.h"
#include "platform/FileDialog.h"
#include "platform/LocalFiles.h"

namespace match3 {

class EditorDesktopFS final : public IEditorFileSystem {
public:
    // Starts a program with its arguments; raises kestrel::Error when it cannot.
    using Start = std::function<void(const std::vector<std::string>& argv)>;

    static constexpr const char* OpenTitle = "Open Level";
    static constexpr const char* SaveTitle = "Save Level";
    static constexpr const char* FilterDescription = "Gemvale level";
    static constexpr const char* FilterPattern = "*.match3";

    // Without a dialog the browse operations log and call nothing; without `start` the
    // process launcher starts the program.
    EditorDesktopFS(kestrel::platform::ILocalFiles& files,
                    kestrel::platform::IFileOpenDialog* dialog, Start start = {});
    ~EditorDesktopFS() override;
    EditorDesktopFS(const EditorDesktopFS&) = delete;
    EditorDesktopFS& operator=(const EditorDesktopFS&) = delete;

    void queryFileStats(const std::string& path, StatsCallback callback) override;
    void browseForOpenLevel(const std::string& defaultPath, PathCallback callback) override;
    void browseForSaveLevel(const std::string& defaultPath, PathCallback callback) override;
    bool hasSystemBrowseDialog() override;
    bool writeFileContentsSync(const std::string& path, const kestrel::ByteArray& data,
                               const WriteCallback& callback) override;
    bool readFileContentsSync(const std::string& path, const ReadCallback& callback) override;
    bool isDirectory(const std::string& path) override;
    bool isExists(const std::string& path) override;
    bool createDirectory(const std::string& path) override;
    void copyContents(const std::string& fromPath, const std::string& toPath) override;
    std::string getParentDirectory(const std::string& path) override;
    std::string resolvePath(const std::string& dir, const std::string& name) override;
    std::optional<std::string> getRelativePath(const std::string& path,
                                               const std::string& relativeTo) override;
    void createFile(const std::string& path) override;
    void editExternally(const std::string& path) override;

    // Stats records made so far (each reused once its answer has run).
    size_t statsRecordCount() const { return records_.size(); }

private:
    struct QueryFileStats {
        std::string path;
        StatsCallback callback;
        EditorFileStats result;
        kestrel::OnceFn run;
        bool queued = false;
    };

    void answer(QueryFileStats& record);
    void browse(const kestrel::platform::FileOpenRequest& request, PathCallback callback);
    void openDialog(const kestrel::platform::FileOpenRequest& request, PathCallback callback,
                    std::weak_ptr<bool> alive);
    int64_t secondsOf(const std::string& path);

    kestrel::platform::ILocalFiles& files_;
    kestrel::platform::IFileOpenDialog* dialog_;
    Start start_;
    kestrel::ByteArray outputData_;
    std::vector<std::unique_ptr<QueryFileStats>> records_;
    std::vector<QueryFileStats*> idle_;
    // Cleared on destruction, so a dialog that answers later finds the file system gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace match3
