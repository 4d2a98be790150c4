/*
 * Holds the level being edited together with its file path, its undo history and its autosave
 * record, and moves it between these. An edit marks the serialized bytes and the record as stale;
 * the bytes are rewritten only when the history, or a record write, asks for them. Loads and undo
 * steps parse into a spare level and swap it in on success, so bad data leaves the working level
 * as it was. After a swap the path fields, history and flags are brought in line first, and the
 * listener hears of the reload last. Saving to a file first moves embedded script chunks out into
 * files, then writes the level as text.
 */
#include "match3/editor/state/Document.h"

#include <cstdlib>

#include "config/DeveloperData.h"
#include "data/Base64.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "match3/editor/EditorScriptCompiler.h"
#include "match3/editor/fs/IEditorFileSystem.h"
#include "match3/editor/state/IDocumentListener.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/DeduplicateColorWeights.h"
#include "match3/level/LevelMode.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Side.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/generator/Generator.h"
#include "platform/LocalRecords.h"
#include "serialize/JsonParser.h"

namespace match3 {

namespace {

using kestrel::Log;
using kestrel::Value;

// Reads and writes of the record must use the same local path, or a stored document would not be
// found again.
constexpr const char* RecordLocalPath = "/";

// Makes the one-entry record that fills a "$(key)" placeholder in a log message.
Value field(const char* key, const std::string& value) {
    kestrel::Record record;
    record.set(key, value);
    return Value(std::move(record));
}

std::string textOf(const std::exception& e) {
    if (const auto* k = dynamic_cast<const kestrel::Error*>(&e))
        return k->toString();
    return e.what();
}

// The empty text counts as blank too, since the search then finds nothing.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A chunk name may name a file below its folder only: no absolute name, no "..", no "\" and
// no empty segment.
bool isPlainName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: for "a/" the second round
    // starts at 2, cuts an empty segment and refuses the name.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

// The preset id keeps its default when the developer data has no such entry or holds something
// other than a string.
Document::Settings Document::Settings::FromDeveloperData() {
    Settings out;
    out.projectPath = kestrel::DeveloperData::ProjectPath();
    if (kestrel::DeveloperData::IsAvailable("editor-preset"))
        if (const auto v = kestrel::DeveloperData::Instance().read("editor-preset");
            v && v->isString())
            out.editorPresetId = v->asString();
    return out;
}

Document::Document(IDocumentListener& listener, Settings settings)
    : listener_(listener), settings_(std::move(settings)) {}

// Fills the working level in place with a 9 by 9 field of colorless chips and a generator above
// each column. It touches neither path, flags nor history; the callers bring those in line.
void Document::buildDefaultLevel() {
    Level& level = *workingLevel_;
    level.reset();
    level.info.colors().clear();
    for (const Color* color : Color::Exacts)
        level.info.colors().add(*color);
    level.info.limit = 35;
    level.info.mode = &LevelMode::Tasks;
    const ChipType& plain = ChipRegistry::Regulars().Normal(Color::Colorless);
    for (int32_t row = 0; row < 9; ++row)
        for (int32_t column = 0; column < 9; ++column) {
            Cell& cell = level.field.cells.getCell(row, column);
            cell.type = &CellType::Normal;
            cell.setChip(ChipTemplate::Make(plain, nullptr));
        }
    for (int32_t column = 0; column < 9; ++column)
        level.field.generators.add(Generator::Make(0, column, Side::Top));
}

// Replaces the contents of the working level and returns the form the parser recognised. When
// parsing throws, the half-filled spare level is emptied and the exception passes on before the
// swap is reached.
std::string_view Document::parseIn(const kestrel::ByteArray& data) {
    std::string_view form;
    try {
        form = parser_.parseData(temporaryLevel_, data);
    } catch (...) {
        temporaryLevel_.reset();
        throw;
    }
    workingLevel_->swapContents(temporaryLevel_);
    temporaryLevel_.reset();
    return form;
}

// The autosave record embeds the serialized level, so stale bytes make the record stale as well.
void Document::invalidateWorkingData() {
    workingDataInvalidated_ = true;
    invalidateSharedObject();
}

// Only marks the record and asks for a sync; the writing is done by syncSharedObject.
void Document::invalidateSharedObject() {
    sharedObjectInvalidated_ = true;
    listener_.requestSharedObjectSync();
}

// Serializes the level only if it changed since the last copy. False means workingData_ must not
// be used; the flag then stays set, so the next call tries again.
bool Document::updateWorkingData() {
    if (!workingDataInvalidated_)
        return true;
    try {
        workingData_.setPosition(0);
        writer_.saveBinary(*workingLevel_, workingData_);
        workingData_.setPosition(0);
    } catch (const std::exception& e) {
        Log.error(Sender, "Can't save working document: $(error)", field("error", textOf(e)));
        return false;
    }
    workingDataInvalidated_ = false;
    return true;
}

void Document::commit() {
    // A copy that cannot be written leaves the history as it was (logged).
    if (updateWorkingData())
        history_.put(workingData_);
}

// The listener hears of transitions only: setting the value already held does nothing, not even
// marking the record stale.
void Document::setDirty(bool dirty) {
    if (workingPathDirty_ == dirty)
        return;
    workingPathDirty_ = dirty;
    invalidateSharedObject();
    listener_.onDirtyChanged(dirty);
}

// Starts the history from the current level, or with no first state if it cannot be serialized.
// The caller must have set workingDataInvalidated_ correctly before, because a stale copy taken
// for current would become the first undo state. A commit still held back is dropped with the old
// history.
void Document::resetHistory() {
    history_.reset(updateWorkingData() ? &workingData_ : nullptr);
    autocommit_ = true;
    shouldCommit_ = false;
}

// checkWorkingPath switches itself off once it has reported something; a newly loaded or saved
// document switches it on again.
void Document::resetState() {
    allowWorkingPathCheck_ = true;
    stateToken_.reset();
}

void Document::createDefaultLevel() {
    buildDefaultLevel();
    workingPath_.clear();
    workingHash_.clear();
    workingPathPersistent_ = false;
    workingPathDirty_ = false;
    // Has to come before resetHistory, which would otherwise take the previous level's bytes as
    // the first state.
    invalidateWorkingData();
    script.reset();
    resetHistory();
    resetState();
    listener_.onLevelReload(*workingLevel_, false);
}

// Tries the candidate names from the most specific to the most general and stops at the first file
// that can be read. False means that nothing was attempted on the document.
bool Document::tryLoadFromTemplate(IEditorFileSystem& fs) {
    if (!settings_.projectPath) {
        Log.warning(Sender, "Project path not found");
        return false;
    }
    std::string folder;
    try {
        folder = fs.resolvePath(*settings_.projectPath, "data/levels/templates");
    } catch (const std::exception& e) {
        Log.warning(Sender, "Can't look for templates: $(error)", field("error", textOf(e)));
        return false;
    }
    if (!fs.isDirectory(folder)) {
        Log.warning(Sender, "Templates directory not found: $(path)", field("path", folder));
        return false;
    }
    const std::string preset = EnginePresetRegistry::GetEditorPreset(settings_.editorPresetId).id();
    // For a preset id "p" the order is new.p.user, new.p, new.user, new, each with ".match3"
    // appended, so a ".user" file wins over the plain one of the same name.
    const std::string names[] = {"new." + preset + ".user", "new." + preset, "new.user", "new"};
    kestrel::Record trace;
    trace.set("path", folder);
    trace.set("candidates", names[0] + ", " + names[1] + ", " + names[2] + ", " + names[3]);
    Log.trace(Sender, "Looking for templates in $(path), in this order: $(candidates)",
              Value(std::move(trace)));
    for (const std::string& name : names) {
        std::string file;
        try {
            file = fs.resolvePath(folder, name + ".match3");
        } catch (const std::exception& e) {
            Log.warning(Sender, "Can't look for templates: $(error)", field("error", textOf(e)));
            return false;
        }
        if (!fs.isExists(file))
            continue;
        kestrel::ByteArray bytes;
        // The bytes are copied inside the callback and used right after the call, which relies on
        // the read being synchronous.
        const bool read = fs.readFileContentsSync(
            file, [&](const std::string&, const std::string& code, const EditorFileRead& result) {
                if (code == EditorFileCodes::Ok)
                    bytes.writeBytes(*result.content);
            });
        // An existing file that cannot be read does not end the search; the next candidate gets
        // its turn.
        if (!read) {
            Log.error(Sender, "Can't read template file: $(path)", field("path", file));
            continue;
        }
        bytes.setPosition(0);
        try {
            // The blank path makes the result an unnamed, unmodified document, so a later save
            // does not take the template as its own file.
            loadFromData("", bytes, "");
        } catch (const std::exception& e) {
            Log.error(Sender, "Can't load template file: $(error)", field("error", textOf(e)));
        }
        return true;
    }
    Log.warning(Sender, "No template found");
    return false;
}

// Switches the autosave to the record of this name and restores the document from it. If the
// record has no usable level, the default level takes its place.
void Document::loadFromSharedObject(const std::string& name) {
    // Pending changes belong to the old record, and syncSharedObject writes under the current
    // name, so this must run before the name changes.
    if (sharedObject_) {
        syncSharedObject();
        sharedObject_.reset();
    }
    sharedObject_ = name;
    std::string path;
    std::string hash;
    bool dirty = false;
    bool persistent = false;
    std::optional<kestrel::ByteArray> data;
    try {
        // Each entry holds JSON text. An unknown key or a value of another type is passed over,
        // leaving the default set above.
        for (const auto& [key, text] :
             kestrel::platform::LocalRecords::current().read(name, RecordLocalPath)) {
            const Value value = kestrel::JsonParser::parse(text);
            if (key == "workingPath" && value.isString())
                path = value.asString();
            else if (key == "workingHash" && value.isString())
                hash = value.asString();
            else if (key == "workingPathDirty" && value.isBool())
                dirty = value.asBool();
            else if (key == "workingPathPersistent" && value.isBool())
                persistent = value.asBool();
            else if (key == "workingData" && value.isString() && !value.asString().empty())
                data = kestrel::Base64::decode(value.asString());
        }
    } catch (const std::exception& e) {
        Log.error(Sender, "Can't read document from shared object: $(error)",
                  field("error", textOf(e)));
        // Values read before the failure are kept, but the level data is given up, which leads to
        // the default level below.
        data.reset();
    }
    // The fields are set directly and not through setDirty, which would request a sync and notify
    // the listener in the middle of the load.
    workingPath_ = path;
    workingHash_ = hash;
    workingPathDirty_ = dirty;
    workingPathPersistent_ = persistent;

    bool restored = false;
    if (data) {
        try {
            data->setPosition(0);
            parseIn(*data);
            // The bytes just parsed already describe the level, so they become the current copy
            // and resetHistory need not serialize it again.
            workingData_.bytes().assign(data->data(), data->data() + data->length());
            workingData_.setPosition(0);
            workingDataInvalidated_ = false;
            restored = true;
        } catch (const std::exception& e) {
            Log.error(Sender, "Can't read document from shared object: $(error)",
                      field("error", textOf(e)));
        }
    }
    script.reset();
    if (!restored) {
        buildDefaultLevel();
        workingDataInvalidated_ = true;
        workingPathDirty_ = true;
        // The path stays, but save must not write the default level over the designer's file.
        workingPathPersistent_ = false;
    }
    // Nothing is left to write after a read. This holds for the default level too: the stored
    // record stays untouched until a later change invalidates it.
    sharedObjectInvalidated_ = false;
    resetHistory();
    resetState();
    listener_.onLevelReload(*workingLevel_, false);
}

// Compares the file on disk with the state last loaded or saved, and reports a missing or changed
// file once until resetState allows the check again. A document without a path has nothing to
// compare.
void Document::checkWorkingPath(IEditorFileSystem& fs) {
    if (!allowWorkingPathCheck_ || workingPath_.empty())
        return;
    // The callback keeps its own copy, so that the listener is told the path that was queried even
    // if workingPath_ has changed since.
    const std::string path = workingPath_;
    fs.queryFileStats(path,
                      bindOperation<const std::string&, const EditorFileStats*>(
                          [this, path](const std::string& code, const EditorFileStats* stats) {
                              // Without its file the level exists only in the editor, so it counts
                              // as unsaved.
                              if (code != EditorFileCodes::Ok) {
                                  listener_.notifyWorkingPathMissing(path);
                                  allowWorkingPathCheck_ = false;
                                  setDirty(true);
                                  return;
                              }
                              char* end = nullptr;
                              const long long stored = std::strtoll(workingHash_.c_str(), &end, 10);
                              // The hash is a timestamp in decimal and must be a number to its
                              // very end: "1700" is known, while "1700x" stops at the "x", is
                              // unknown, and the file is reported as changed.
                              const bool known = !workingHash_.empty() && end && *end == '\0';
                              if (known && stats && stored == stats->timestamp)
                                  return;
                              allowWorkingPathCheck_ = false;
                              // Read before setDirty overwrites it: the listener is told whether
                              // there were unsaved edits before the change was noticed.
                              const bool wasDirty = workingPathDirty_;
                              setDirty(true);
                              listener_.notifyWorkingPathChanged(path, wasDirty);
                          }));
}

void Document::loadFromData(const std::string& path, const kestrel::ByteArray& data,
                            const std::string& hash) {
    // Parsing comes first because it may throw; path, flags, script and history then still belong
    // to the old document.
    const std::string_view form = parseIn(data);
    workingPath_ = path;
    workingHash_ = hash;
    // Only a level read from its source form may be saved back to the same path. Any other form
    // starts as modified and not persistent.
    const bool source = form == LevelGenericParser::TYPE_SOURCE;
    workingPathPersistent_ = source;
    workingPathDirty_ = !source;
    workingDataInvalidated_ = true;
    script.reset();
    // A level without a name has no file it could differ from, so it is neither persistent nor
    // modified, whatever its form.
    if (isBlank(path)) {
        workingPathPersistent_ = false;
        workingPathDirty_ = false;
    }
    resetHistory();
    resetState();
    // Called explicitly because the flags above were set without setDirty and the record still
    // describes the previous document.
    invalidateSharedObject();
    listener_.onLevelReload(*workingLevel_, false);
}

// To be called after the level has changed, since the commit serializes it as it is now.
void Document::onLevelEdited() {
    setDirty(true);
    invalidateWorkingData();
    if (autocommit_)
        commit();
    else
        shouldCommit_ = true;
}

// Switching it off gathers edits into one undo step: after three edits made while it is off,
// switching it on commits once, with the final state. Without edits in between nothing is
// committed.
void Document::setAutocommit(bool value) {
    if (autocommit_ == value)
        return;
    autocommit_ = value;
    if (value && shouldCommit_) {
        shouldCommit_ = false;
        commit();
    }
}

// The opposite step is handed along so that takeSnapshot can move the history back if the state
// cannot be read.
bool Document::undo() {
    return takeSnapshot(history_.undo(), &DocumentHistory::redo);
}

bool Document::redo() {
    return takeSnapshot(history_.redo(), &DocumentHistory::undo);
}

// Makes a history state the working level. A null snapshot means that there is no step in that
// direction.
bool Document::takeSnapshot(const kestrel::ByteArray* snapshot,
                            const kestrel::ByteArray* (DocumentHistory::*back)()) {
    if (!snapshot)
        return false;
    // The history has already moved when this runs. On failure the step is taken back, so its
    // position keeps matching the level that is still shown.
    try {
        parseIn(*snapshot);
    } catch (const std::exception& e) {
        (history_.*back)();
        Log.error(Sender, "Can't read undo state: $(error)", field("error", textOf(e)));
        return false;
    }
    // The snapshot serves as the current serialized copy. Nothing is committed here, as that would
    // add the restored state to the history as a new one.
    workingData_.bytes().assign(snapshot->data(), snapshot->data() + snapshot->length());
    workingData_.setPosition(0);
    workingDataInvalidated_ = false;
    setDirty(true);
    // Needed besides setDirty, which does nothing when the document was already modified although
    // the level itself has changed.
    invalidateSharedObject();
    // True marks a reload that comes from undo or redo; the loads and the default level pass
    // false.
    listener_.onLevelReload(*workingLevel_, true);
    return true;
}

// Writes the record if one is chosen and something changed since the last write, so it can be
// called often at little cost.
void Document::syncSharedObject() {
    if (!sharedObject_ || !sharedObjectInvalidated_)
        return;
    // Without an up-to-date copy the old record stays (the failure is logged).
    if (!updateWorkingData())
        return;
    // Base64 needs no escapes: quoted as it is, built in a buffer reused by every write.
    sharedObjectSaveData_.clear();
    // The quotes make the value JSON text, as loadFromSharedObject parses every entry before
    // decoding it.
    sharedObjectSaveData_ += '"';
    kestrel::Base64::append(sharedObjectSaveData_, workingData_.data(), workingData_.length());
    sharedObjectSaveData_ += '"';
    const kestrel::platform::LocalRecords::Entries entries = {
        {"workingPath", kestrel::JsonText::compact(Value(workingPath_))},
        {"workingHash", kestrel::JsonText::compact(Value(workingHash_))},
        {"workingPathDirty", workingPathDirty_ ? "true" : "false"},
        {"workingPathPersistent", workingPathPersistent_ ? "true" : "false"},
        {"workingData", sharedObjectSaveData_},
    };
    try {
        kestrel::platform::LocalRecords::current().write(*sharedObject_, RecordLocalPath, entries);
    } catch (const std::exception& e) {
        // The stale flag stays set on this path, so the next sync tries the write again.
        Log.error(Sender, "Can't write the autosave record: $(error)", field("error", textOf(e)));
        return;
    }
    sharedObjectInvalidated_ = false;
}

// Writes the text form to workingPath_, which the caller must have set. The document becomes
// unmodified only once the write is answered with Ok.
void Document::saveWorkingFile(IEditorFileSystem& fs) {
    const std::string path = workingPath_;
    DeduplicateColorWeights::Apply(*workingLevel_);
    temporaryData_.clear();
    try {
        writer_.saveText(*workingLevel_, temporaryData_);
    } catch (const std::exception& e) {
        // The source form would not read back: nothing is written.
        Log.error(Sender, "Can't save working document: $(error)", field("error", textOf(e)));
        listener_.notifyWorkingPathSaveFailed(path);
        return;
    }
    fs.writeFileContentsSync(
        path, temporaryData_,
        bindOperation<const std::string&, const EditorFileWrite&>(
            [this, path](const std::string& code, const EditorFileWrite& response) {
                if (code != EditorFileCodes::Ok) {
                    listener_.notifyWorkingPathSaveFailed(path);
                    return;
                }
                // The timestamp is stored as decimal text, the form checkWorkingPath parses: 1700
                // becomes "1700" and matches as long as the file's timestamp stays 1700.
                workingHash_ = std::to_string(response.timestamp);
                setDirty(false);
                // A document that was already unmodified gets no invalidation from setDirty, yet
                // its new hash has to reach the record.
                invalidateSharedObject();
            }));
}

// Maps a chunk to the file it is extracted to, or to nothing if the name is refused. A local chunk
// "@ui/a" loses the "@", passes the name check and becomes ui/a.lua below the level's folder.
std::optional<std::string> Document::extractionTarget(IEditorFileSystem& fs,
                                                      const std::string& folder, int32_t type,
                                                      const std::string& chunkName) {
    // Chunks compiled by older editors carry an "@" before the file's name.
    const std::string name =
        !chunkName.empty() && chunkName.front() == '@' ? chunkName.substr(1) : chunkName;
    // Checked after the "@" is removed, so that a name such as "@/a" is still seen as absolute.
    if (!isPlainName(name)) {
        Log.warning(Sender, "script extraction refused the chunk name $(file)",
                    field("file", chunkName));
        return std::nullopt;
    }
    const std::string file = endsWith(name, ".lua") ? name : name + ".lua";
    if (type == ScriptChunk::TYPE_LOCAL)
        return fs.resolvePath(folder, file);
    // Chunks that are not local go to the project's global folder; without a project they go to
    // "global" below the level's folder.
    if (settings_.projectPath)
        return fs.resolvePath(EditorScriptCompiler::GlobalFolder(settings_.projectPath), file);
    return fs.resolvePath(folder, "global/" + file);
}

// Makes path the document's file and saves there. Chunks embedded in the level are first extracted
// to files; the path fields change only after that has succeeded.
void Document::saveToPersistent(IEditorFileSystem& fs, const std::string& path) {
    const auto& chunks = workingLevel_->script.chunks();
    if (!chunks.empty()) {
        // Every target is checked before anything is written or removed: a script that would
        // be lost or overwrite another file stops the save with the level as it was.
        const std::string folder = fs.getParentDirectory(path);
        std::vector<std::pair<std::string, const ScriptChunk*>> toWrite;
        for (const ScriptChunk* chunk : chunks) {
            const std::optional<std::string> target =
                extractionTarget(fs, folder, chunk->type, chunk->name.value_or(""));
            if (!target) {
                listener_.notifyWorkingPathSaveFailed(path);
                return;
            }
            // A free target is noted for the second pass. An existing file is accepted only if its
            // contents equal the chunk's.
            if (!fs.isExists(*target)) {
                toWrite.emplace_back(*target, chunk);
                continue;
            }
            // Stays false when the file cannot be read, so an unreadable file stops the save just
            // as a different one does.
            bool same = false;
            fs.readFileContentsSync(*target, [&](const std::string&, const std::string& code,
                                                 const EditorFileRead& result) {
                same =
                    code == EditorFileCodes::Ok && result.content->view() == chunk->content.view();
            });
            if (!same) {
                Log.warning(Sender, "script extraction attempted to override $(file)",
                            field("file", *target));
                listener_.notifyWorkingPathSaveFailed(path);
                return;
            }
        }
        // If a write fails midway, the chunks are still in the level. On the next attempt the
        // files already written compare as equal and only the rest is written.
        for (const auto& [target, chunk] : toWrite)
            if (!fs.writeFileContentsSync(target, chunk->content, nullptr)) {
                Log.error(Sender, "can't save lua file $(file)", field("file", target));
                listener_.notifyWorkingPathSaveFailed(path);
                return;
            }
        // The collected pointers refer to the level's own chunks, so these are cleared only after
        // the last write.
        workingLevel_->script.clearChunks();
    }
    workingPath_ = path;
    workingPathPersistent_ = true;
    resetState();
    saveWorkingFile(fs);
}

// Refreshes script from where the sources live: a persistent document has them in files, which the
// compiler looks up from the level's path and main script; otherwise they are the chunks embedded
// in the level.
void Document::preprocessScript(EditorScriptCompiler& compiler) {
    if (workingPathPersistent_) {
        compiler.compile(workingPath_, script, workingLevel_->script.main.value_or(""));
        return;
    }
    script.reset();
    for (const ScriptChunk* chunk : workingLevel_->script.chunks())
        script.addFile(EditorScriptFile::Make(std::nullopt, chunk->name.value_or(""), chunk->type,
                                              &chunk->content));
}

// Builds a self-contained copy of the working level with its scripts embedded. The working level
// itself is only read.
void Document::compileLevel(EditorScriptCompiler& compiler, Level& level) {
    preprocessScript(compiler);
    level.copyFrom(*workingLevel_);
    // The copied chunks are replaced by the files of script; keeping them would embed the scripts
    // of a document that is not persistent twice.
    level.script.clearChunks();
    const auto& files = script.files();
    // The files are added from last to first, so the chunks end up in the reverse order of
    // script.files().
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        const EditorScriptFile& file = **it;
        // Level scripts load text only.
        if (EditorScriptCompiler::IsPrecompiled(file.content))
            continue;
        ScriptChunk* chunk = ScriptChunk::Make(file.type, file.name);
        chunk->copyData(file.content);
        level.script.addChunk(chunk);
    }
    temporaryData_.clear();
}

// The result refers to a buffer that saveWorkingFile and the next export reuse, so it has to be
// consumed or copied before either runs. A failure to serialize is passed on to the caller.
const kestrel::ByteArray& Document::exportData(EditorScriptCompiler& compiler) {
    compileLevel(compiler, temporaryLevel_);
    temporaryData_.clear();
    try {
        writer_.saveBinary(temporaryLevel_, temporaryData_);
    } catch (...) {
        // The spare level is shared with parseIn and is emptied on both ways out, so the compiled
        // copy does not linger in it.
        temporaryLevel_.reset();
        throw;
    }
    temporaryLevel_.reset();
    temporaryData_.setPosition(0);
    return temporaryData_;
}

}  // namespace match3
