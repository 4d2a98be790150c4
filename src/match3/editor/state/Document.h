#pragma once
// The one level the editor works on, with everything that belongs to it: the working file it
// came from or is saved to (path, file time, whether it is in the source form that save may
// write, whether it is dirty), the autosave record, the undo history and the gathered script
// files. Files are reached only through the editor's file system; reports go to the listener.
//
// The working level is one object for the document's life. Loads, undo, redo and the record
// are read into a scratch level that takes the working level's place only once it has been
// read completely, so a failure leaves the document as it was.
//
// The autosave record (RecordName by the context, local path "/") holds JSON values:
// "workingPath" and "workingHash" (texts, empty for none), "workingPathDirty" and
// "workingPathPersistent" (booleans) and "workingData" (the compressed level as Base64). It is
// written in one step per sync; a failed write keeps the old record.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "match3/editor/EditorScript.h"
#include "match3/editor/state/DocumentHistory.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelWriter.h"
#include "utils/ByteArray.h"

namespace match3 {

class EditorScriptCompiler;
class IDocumentListener;
class IEditorFileSystem;

class Document {
public:
    static constexpr const char* LevelRecordName = "gemvale/editor/level";
    static constexpr const char* Sender = "editor-document";

    struct Settings {
        // The project folder of the developer data (none in release builds).
        std::optional<std::string> projectPath;
        // The developer data's "editor-preset".
        std::optional<std::string> editorPresetId;

        static Settings FromDeveloperData();
    };

    Document(IDocumentListener& listener, Settings settings);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void createDefaultLevel();
    // Loads the first template found; false when none was.
    bool tryLoadFromTemplate(IEditorFileSystem& fs);
    void loadFromSharedObject(const std::string& name);
    void checkWorkingPath(IEditorFileSystem& fs);
    // Raises the parser's error, the document unchanged, when the bytes are no level.
    void loadFromData(const std::string& path, const kestrel::ByteArray& data,
                      const std::string& hash);
    void onLevelEdited();
    void setAutocommit(bool value);
    bool undo();
    bool redo();
    void syncSharedObject();
    void saveWorkingFile(IEditorFileSystem& fs);
    void saveToPersistent(IEditorFileSystem& fs, const std::string& path);
    void preprocessScript(EditorScriptCompiler& compiler);
    void compileLevel(EditorScriptCompiler& compiler, Level& level);
    // The compiled copy in the compressed form, valid until the next export, compile or
    // save; raises the writer's error.
    const kestrel::ByteArray& exportData(EditorScriptCompiler& compiler);

    // A wrapper that calls the callback only while the document's state has not been reset
    // since the wrapper was made; otherwise it does nothing.
    template <class... Args>
    std::function<void(Args...)> bindOperation(
        std::type_identity_t<std::function<void(Args...)>> callback) {
        if (!stateToken_)
            stateToken_ = std::make_shared<char>(0);
        std::weak_ptr<char> token = stateToken_;
        return [token, callback = std::move(callback)](Args... args) {
            if (token.lock())
                callback(args...);
        };
    }

    Level& getWorkingLevel() { return *workingLevel_; }
    const std::shared_ptr<Level>& workingLevel() const { return workingLevel_; }
    const std::string& getWorkingPath() const { return workingPath_; }
    const std::string& getWorkingHash() const { return workingHash_; }
    bool isDirty() const { return workingPathDirty_; }
    bool hasPersistentPath() const { return workingPathPersistent_; }
    bool autocommit() const { return autocommit_; }
    const DocumentHistory& history() const { return history_; }

    EditorScript script;

private:
    // The chunk file of an embedded script, or none (logged) when its name is refused.
    std::optional<std::string> extractionTarget(IEditorFileSystem& fs, const std::string& folder,
                                                int32_t type, const std::string& name);
    void buildDefaultLevel();
    // Reads the bytes into the scratch level and swaps it in; the form read.
    std::string_view parseIn(const kestrel::ByteArray& data);
    // Takes the history's snapshot (undo or redo) in; one that does not read is logged and the
    // history stepped `back` again.
    bool takeSnapshot(const kestrel::ByteArray* snapshot,
                      const kestrel::ByteArray* (DocumentHistory::*back)());
    void invalidateWorkingData();
    void invalidateSharedObject();
    // Brings the compressed copy up to date; false (logged) when the level cannot be written.
    bool updateWorkingData();
    void commit();
    void setDirty(bool dirty);
    void resetHistory();
    void resetState();
    void afterLoad();

    IDocumentListener& listener_;
    Settings settings_;
    std::shared_ptr<Level> workingLevel_ = std::make_shared<Level>();
    Level temporaryLevel_;
    LevelWriter writer_;
    LevelGenericParser parser_;
    DocumentHistory history_;

    std::string workingPath_;
    std::string workingHash_;
    bool workingPathPersistent_ = false;
    bool workingPathDirty_ = false;
    kestrel::ByteArray workingData_;
    bool workingDataInvalidated_ = false;
    bool autocommit_ = false;
    bool shouldCommit_ = false;

    std::optional<std::string> sharedObject_;
    bool sharedObjectInvalidated_ = false;
    std::string sharedObjectSaveData_;
    kestrel::ByteArray temporaryData_;

    bool allowWorkingPathCheck_ = false;
    std::shared_ptr<char> stateToken_;
};

}  // namespace match3
