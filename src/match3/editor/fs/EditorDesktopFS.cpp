/*
 * Does the editor's file work on a desktop: reading and writing whole files, stats, path
 * arithmetic, the open and save dialogs, and handing a file to xdg-open. Reads and writes finish,
 * callback included, before they return, while a stats query is answered later through Async and a
 * browse whenever the dialog reports. Paths go through EditorPaths::IsRefused before the disk is
 * touched on their behalf. Late answers are tied to the object's life by the shared alive_ flag
 * and by unregistering queued stats records. Most failures end as an error code, a false or a
 * logged warning, but resolvePath, getRelativePath and copyContents raise.
 */
#include "match3/editor/fs/EditorDesktopFS.h"

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/editor/fs/EditorPaths.h"
#include "platform/ProcessLauncher.h"

namespace match3 {

namespace {

constexpr const char* Sender = "editor";

kestrel::Value fields(const char* key, const std::string& value) {
    kestrel::Record record;
    record.set(key, value);
    return kestrel::Value(std::move(record));
}

// The "path" field fills $(path) in the template; for dialog failures it carries the dialog's
// title instead of a path.
void warn(const char* tmpl, const std::string& path, const std::string& error) {
    kestrel::Record record;
    record.set("path", path);
    record.set("error", error);
    kestrel::Log.warning(Sender, tmpl, kestrel::Value(std::move(record)));
}

}  // namespace

EditorDesktopFS::EditorDesktopFS(kestrel::platform::ILocalFiles& files,
                                 kestrel::platform::IFileOpenDialog* dialog, Start start)
    : files_(files), dialog_(dialog), start_(std::move(start)) {
    // An empty start function falls back to launching a real process; passing one replaces the
    // launch in editExternally.
    if (!start_)
        start_ = [](const std::vector<std::string>& argv) {
            kestrel::platform::ProcessLauncher::Start(argv, {});
        };
}

// Dialog answers that arrive later find the flag false and do nothing. Queued stats runs hold a
// raw this and a raw record pointer, so they must be unregistered before the records are freed.
EditorDesktopFS::~EditorDesktopFS() {
    *alive_ = false;
    for (const auto& record : records_)
        if (record->queued)
            kestrel::Async::Instance().unregister_once(record->run);
}

// Whole seconds, rounded down: 1999 ms gives 1. Stats answers use the same division, so timestamps
// from reads, writes and queries can be compared.
int64_t EditorDesktopFS::secondsOf(const std::string& path) {
    return files_.info(path).modifiedMs / 1000;
}

// Records are pooled: records_ owns them and idle_ lists those free for reuse. With two queries
// pending there are two records, and a third query after both are answered allocates nothing.
void EditorDesktopFS::queryFileStats(const std::string& path, StatsCallback callback) {
    QueryFileStats* record;
    if (!idle_.empty()) {
        record = idle_.back();
        idle_.pop_back();
    } else {
        records_.push_back(std::make_unique<QueryFileStats>());
        record = records_.back().get();
        // Made once per record and reused. The captured pointer stays valid when records_ grows,
        // because the vector holds unique_ptrs and the record itself does not move.
        record->run = kestrel::Async::MakeOnce([this, record] { answer(*record); });
    }
    record->path = path;
    record->callback = std::move(callback);
    record->queued = true;
    kestrel::Async::Instance().register_once(record->run);
}

void EditorDesktopFS::answer(QueryFileStats& record) {
    record.queued = false;
    // Taken out first, since a new query made inside the callback may get this same record and
    // overwrite its fields.
    StatsCallback callback = std::move(record.callback);
    record.callback = nullptr;
    const kestrel::platform::FileInfo info = EditorPaths::IsRefused(record.path)
                                                 ? kestrel::platform::FileInfo{}
                                                 : files_.info(record.path);
    // The record goes back to the pool before the callback, which may query again.
    idle_.push_back(&record);
    if (!callback)
        return;
    // A directory is reported as NotFound, just like a missing path.
    if (info.exists && !info.directory) {
        // The result lives in the pooled record, so the pointer given to the callback holds only
        // until that record is answered again; a caller that needs it longer must copy it.
        record.result.timestamp = info.modifiedMs / 1000;
        callback(EditorFileCodes::Ok, &record.result);
    } else {
        callback(EditorFileCodes::NotFound, nullptr);
    }
}

bool EditorDesktopFS::hasSystemBrowseDialog() {
    return dialog_ != nullptr;
}

void EditorDesktopFS::browse(const kestrel::platform::FileOpenRequest& request,
                             PathCallback callback) {
    // Without a dialog the callback is never called, so callers cannot wait for an answer.
    if (!dialog_) {
        kestrel::Log.warning(Sender, "No file dialog on this platform: $(title)",
                             fields("title", request.title));
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // A dialog that cannot be shown (no process launching in a release build) answers as a
    // failed one: logged, nothing called.
    try {
        openDialog(request, std::move(callback), std::move(alive));
    } catch (const std::exception& e) {
        warn("The file dialog $(path) failed: $(error)", request.title, e.what());
    }
}

void EditorDesktopFS::openDialog(const kestrel::platform::FileOpenRequest& request,
                                 PathCallback callback, std::weak_ptr<bool> alive) {
    // The lambda keeps its own copy of the title and does not capture this, because the answer may
    // come after both the request and this object are gone.
    dialog_->open(request, [alive, callback = std::move(callback),
                            title = request.title](const kestrel::platform::FileDialogResult& r) {
        const auto live = alive.lock();
        if (!live || !*live)
            return;
        if (!r.error.empty()) {
            warn("The file dialog $(path) failed: $(error)", title, r.error);
            return;
        }
        // An answer with neither error nor path ends quietly, without a callback.
        if (r.path && callback)
            callback(*r.path);
    });
}

void EditorDesktopFS::browseForOpenLevel(const std::string& defaultPath, PathCallback callback) {
    kestrel::platform::FileOpenRequest request;
    request.title = OpenTitle;
    request.filterDescription = FilterDescription;
    request.pattern = FilterPattern;
    // For /a/b/c where only /a exists, the loop tries /a/b/c, then /a/b, and the dialog starts in
    // folder /a.
    if (!EditorPaths::IsRefused(defaultPath)) {
        // The path itself when it exists, else its nearest existing ancestor.
        for (std::string p = EditorPaths::Normalize(defaultPath);;) {
            const kestrel::platform::FileInfo info = files_.info(p);
            if (info.exists) {
                (info.directory ? request.folder : request.file) = p;
                break;
            }
            const std::string parent = EditorPaths::Parent(p);
            // A path that is its own parent is the top; stopping here keeps the loop finite and
            // leaves the request without a start place.
            if (parent == p)
                break;
            p = parent;
        }
    }
    browse(request, std::move(callback));
}

void EditorDesktopFS::browseForSaveLevel(const std::string& defaultPath, PathCallback callback) {
    kestrel::platform::FileOpenRequest request;
    request.title = SaveTitle;
    request.save = true;
    // The search begins at the parent, because the file to save need not exist yet.
    if (!EditorPaths::IsRefused(defaultPath)) {
        std::string p = EditorPaths::Normalize(defaultPath);
        for (std::string parent = EditorPaths::Parent(p); parent != p;
             parent = EditorPaths::Parent(p)) {
            p = parent;
            if (files_.info(p).directory) {
                request.folder = p;
                break;
            }
        }
        // Covers a default path that is already the top: the loop body never runs then, so its
        // folder has not been tested.
        if (request.folder.empty() && files_.info(p).directory)
            request.folder = p;
    }
    browse(request, std::move(callback));
}

// Creates the missing parent folders first. A refused path, a failed folder and a failed write all
// reach the callback as Error with the text, and the return value says the same to callers that
// pass no callback.
bool EditorDesktopFS::writeFileContentsSync(const std::string& path, const kestrel::ByteArray& data,
                                            const WriteCallback& callback) {
    EditorFileWrite response;
    try {
        if (EditorPaths::IsRefused(path))
            throw kestrel::platform::FileError("the path '" + path + "' is refused");
        const std::string folder = EditorPaths::Parent(path);
        if (!files_.info(folder).directory)
            files_.createFolders(folder);
        files_.replaceWhole(path, data.data(), data.length());
    } catch (const std::exception& e) {
        response.error = e.what();
        if (callback)
            callback(EditorFileCodes::Error, response);
        return false;
    }
    response.timestamp = secondsOf(path);
    // Called outside the try, so an exception from the callback is not mistaken for a failed
    // write.
    if (callback)
        callback(EditorFileCodes::Ok, response);
    return true;
}

// The content points into outputData_, one buffer shared by all reads of this object: the next
// read, even a failed one, clears it.
bool EditorDesktopFS::readFileContentsSync(const std::string& path, const ReadCallback& callback) {
    EditorFileRead result;
    outputData_.clear();
    try {
        if (EditorPaths::IsRefused(path))
            throw kestrel::platform::FileError("the path '" + path + "' is refused");
        files_.readWhole(path, outputData_.bytes());
    } catch (const std::exception& e) {
        // Drops whatever a read that failed midway may have left.
        outputData_.clear();
        result.error = e.what();
        if (callback)
            callback(path, EditorFileCodes::Error, result);
        return false;
    }
    // Rewinds, so the receiver reads from the first byte.
    outputData_.setPosition(0);
    result.content = &outputData_;
    result.timestamp = secondsOf(path);
    if (callback)
        callback(path, EditorFileCodes::Ok, result);
    return true;
}

bool EditorDesktopFS::isDirectory(const std::string& path) {
    return !EditorPaths::IsRefused(path) && files_.info(path).directory;
}

bool EditorDesktopFS::isExists(const std::string& path) {
    return !EditorPaths::IsRefused(path) && files_.info(path).exists;
}

// The answer is the state of the disk afterwards, so a folder that already existed gives true even
// if creating it raised.
bool EditorDesktopFS::createDirectory(const std::string& path) {
    if (EditorPaths::IsRefused(path))
        return false;
    try {
        files_.createFolders(path);
    } catch (const std::exception&) {
        // The answer below tells.
    }
    return files_.info(path).directory;
}

void EditorDesktopFS::copyContents(const std::string&, const std::string&) {
    // Nothing in the editor copies folders yet.
    throw kestrel::Error("copyContents is not built");
}

std::string EditorDesktopFS::getParentDirectory(const std::string& path) {
    if (EditorPaths::IsRefused(path))
        return path;
    return EditorPaths::Parent(path);
}

std::string EditorDesktopFS::resolvePath(const std::string& dir, const std::string& name) {
    if (EditorPaths::IsRefused(dir) || EditorPaths::IsRefused(name))
        throw kestrel::Error("cannot resolve '" + name + "' against '" + dir + "': refused path");
    return EditorPaths::Resolve(dir, name);
}

// A refused path raises rather than giving an empty optional.
std::optional<std::string> EditorDesktopFS::getRelativePath(const std::string& path,
                                                            const std::string& relativeTo) {
    if (EditorPaths::IsRefused(path) || EditorPaths::IsRefused(relativeTo))
        throw kestrel::Error("no relative path of '" + path + "' to '" + relativeTo +
                             "': refused path");
    return EditorPaths::Relative(path, relativeTo);
}

// Writes zero bytes through the same replaceWhole as a save, so contents already at the path are
// lost. Parent folders are not created here, and a failure is only logged.
void EditorDesktopFS::createFile(const std::string& path) {
    try {
        if (EditorPaths::IsRefused(path))
            throw kestrel::platform::FileError("the path '" + path + "' is refused");
        files_.replaceWhole(path, nullptr, 0);
    } catch (const std::exception& e) {
        warn("Can't create the file $(path): $(error)", path, e.what());
    }
}

// The path is its own argument, so spaces need no quoting; a relative path such as -a is passed as
// ./-a.
void EditorDesktopFS::editExternally(const std::string& path) {
    try {
        if (EditorPaths::IsRefused(path))
            throw kestrel::platform::FileError("the path '" + path + "' is refused");
        // A path that starts with a dash would read as an option.
        start_({"xdg-open", path.front() == '-' ? "./" + path : path});
    } catch (const std::exception& e) {
        warn("Can't open $(path) outside the editor: $(error)", path, e.what());
    }
}

}  // namespace match3
