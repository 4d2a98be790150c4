#pragma once
// The level editor's controller: the one object through which the scripts and the canvas
// change the level being edited. It owns the document (working level, undo history, working
// file, autosave record), the editor state, the file system, the script compiler and the help
// loader. Every change marks the document as edited and is sent by name to every listener;
// every question to the user goes through the view.
//
// Listeners are weak entries (one that nothing else holds drops out) walked over a copy, in
// registration order. The autosave record is written 10000 ms after the first unsaved change
// of a burst, at application pre-exit, and when the context goes (a reload of the
// application): then its timer and pre-exit registration go too, and answers bound to the
// document do nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lifecycle/Application.h"
#include "match3/editor/EditorHelpLoader.h"
#include "match3/editor/EditorScriptCompiler.h"
#include "match3/editor/context/IContextListener.h"
#include "match3/editor/fs/IEditorFileSystem.h"
#include "match3/editor/state/Document.h"
#include "match3/editor/state/EditorState.h"
#include "match3/editor/state/IDocumentListener.h"
#include "platform/Platform.h"
#include "promise/Promise.h"

namespace match3 {

class Color;
class EditorScriptFile;
class GravityHintMode;
class PadlockSet;
class SpecialGeneratorType;

class Context : public IDocumentListener, public kestrel::IPreExitCallback {
public:
    static constexpr const char* DocumentSharedObjectName = Document::LevelRecordName;
    static constexpr int64_t AutosaveDelayMs = 10000;
    static constexpr const char* UnnamedLevel = "<unnamed level>";
    static constexpr const char* Sender = "editor";

    struct Settings {
        Document::Settings document;
        EditorHelpLoader::Settings help;
    };

    Context(std::unique_ptr<IEditorFileSystem> fs, Settings settings);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context() override;

    // A listener held once however often added; it drops out when nothing else holds it.
    void addListener(const std::shared_ptr<IContextListener>& listener);

    // Loading and files.
    void loadLastLevel();
    void loadEmptyLevel(bool force);
    void loadLevelFromPath(const std::string& path);
    // Bytes of a level file (any form) taken in as a level without a working file.
    void loadLevelFromBinary(const kestrel::ByteArray& bytes);
    bool open();
    bool save();
    bool saveAs();
    const kestrel::ByteArray& exportLevel();
    void compileLevel(Level& level);

    // Queries.
    Level* currentLevel() const { return currentLevel_; }
    bool dirty() const { return document_.isDirty(); }
    const std::string& getPath() const { return document_.getWorkingPath(); }
    std::string getName() const;
    EditorScript& getScript() { return document_.script; }
    kestrel::PromisePtr queryHelpText(const std::string& name) { return helpLoader_.query(name); }
    const EditorHelpLoader::Settings& helpSettings() const { return helpLoader_.settings(); }

    // Level information.
    void changeLevelMode(const LevelMode* mode);
    void changeLevelLimit(int32_t limit);
    void changePrelevelDelay(int32_t delay);
    void changeExcludedSeeds(const std::string& excludedSeeds);
    // Raises "unknown colour id N" for an id that names no colour.
    void editLevelColorEnabled(int32_t colorId, bool enabled);
    void editLevelColorLock(bool locked);
    void editLevelAutoValves(bool flag);
    void editLevelBubblesOverride(bool flag);
    void editHintGravity(const GravityHintMode& mode);
    void toggleBooster(const std::string& booster);
    void changeScriptMain(const std::string& main);

    // Special generators.
    void createSpecialGen(const SpecialGeneratorType& type);
    void editSpecialGen(const SpecialGeneratorType& type, int32_t max, double percent,
                        int32_t count);
    void editSpecialGenTasks(const SpecialGeneratorType& type, const std::string& tasks);
    void editSpecialGenSeq(const SpecialGeneratorType& type, const std::string& seq);
    void editSpecialGenTag(const SpecialGeneratorType& type, const std::string& tag);
    void toggleSpecialGen(const SpecialGeneratorType& type);
    void removeSpecialGen(const SpecialGeneratorType& type);

    // Waves, zones and tags; an object not in the level changes nothing and sends nothing.
    void createWave();
    void removeWave(Wave* wave);
    void moveWave(Wave* wave, int32_t index);
    void editWaveRepeat(Wave* wave, bool value);
    void editWaveStartup(Wave* wave, bool value);
    void editWaveName(Wave* wave, const std::string& value);
    void createZone();
    void removeZone(Zone* zone);
    void editZoneName(Zone* zone, const std::string& value);
    void createTag();
    void removeTag(CellTag* tag);
    void editTagName(CellTag* tag, const std::string& value);

    // Tasks and padlocks; task indexes are 0-based.
    bool editTaskType(int32_t taskIndex, const std::string& typeId);
    bool editTaskCount(int32_t taskIndex, int32_t count);
    bool editPadlockTaskType(Padlock& padlock, int32_t taskIndex, const std::string& typeId);
    bool editPadlockTaskCount(Padlock& padlock, int32_t taskIndex, int32_t count);
    void createPadlock(PadlockSet& padlocks);
    void movePadlock(PadlockSet& padlocks, Padlock* padlock, int32_t index);
    void removePadlock(PadlockSet& padlocks, Padlock* padlock);

    // Generators and chips. A generator's weights are sent as the generator itself.
    void editGeneratorDefault(GeneratorWeights& weights, bool useDefault);
    // Raises "unknown colour id N"; the colourless colour raises the level model's error.
    void editGeneratorColorWeight(GeneratorWeights& weights, int32_t colorId, int32_t weight);
    void editGeneratorEdgeOnly(Generator& generator, bool flag);
    void editGeneratorLiquidOnly(Generator& generator, bool flag);
    void editGeneratorNewSequence(Generator& generator, bool flag);
    void editGeneratorValveFinite(Generator& generator, bool flag);
    void editGeneratorValve(Generator& generator, const std::optional<std::string>& valve);
    void editGeneratorSequence(Generator& generator, const std::string& sequence);
    // Takes ownership of the data; a cell without a chip disposes it and sends nothing.
    void editChipData(int32_t row, int32_t column, Cell& cell, ChipData* data);
    // The cell at (row, column) of the wave at that position (-1: the level's field), or
    // none when it is not there (any more).
    Cell* findCell(int32_t row, int32_t column, int32_t wave) const;

    // Reports of the canvas and editing requests.
    void markDirty();
    void onEdited(const std::string& type, const ChangeArgs& args = {});
    void onActiveWaveChanged(Wave* wave);
    void onActivePadlockChanged(Padlock* padlock);
    void startGeneratorEditing(Generator& generator);
    void startColorWeightEditing(CellColorWeight* weights, int32_t row, int32_t column, Cell& cell,
                                 Wave* wave);
    void startSnailDataEditing(ChipDataContainer& data, int32_t row, int32_t column, Cell& cell,
                               Wave* wave);

    // Undo, redo and the autocommit lock. While a lock is held (a touch in progress) undo and
    // redo do nothing: the touch's release would commit its level over the other state.
    void undo();
    void redo();
    void addAutocommitLock();
    void removeAutocommitLock();
    int32_t autocommitLocks() const { return autocommitLocks_; }

    // Scripts.
    std::optional<std::vector<std::string>> preprocessScript();
    void editScriptFile(const EditorScriptFile& file);

    bool saveRequested() const { return saveRequested_; }
    Document& document() { return document_; }
    IEditorFileSystem& fs() { return *fs_; }

    IContextView* view = nullptr;

    // IDocumentListener.
    void onLevelReload(Level& level, bool fromPreviousState) override;
    void onDirtyChanged(bool dirty) override;
    void requestSharedObjectSync() override;
    void notifyWorkingPathMissing(const std::string& path) override;
    void notifyWorkingPathChanged(const std::string& path, bool wasDirty) override;
    void notifyWorkingPathSaveFailed(const std::string& path) override;
    void notifyLoadFailed(const std::string& path, const std::string& error) override;

    // IPreExitCallback: writes a pending record; always false.
    bool onApplicationPreExit() override;

    // The task type ids a new padlock's task is drawn from.
    static const std::vector<std::string>& Colors();

private:
    template <class F>
    void forEachListener(F&& f);
    void send(const std::string& type, const ChangeArgs& args);
    void promptOk(const std::string& title, const std::string& message);
    void promptYesNo(const std::string& title, const std::string& message, const std::string& yes,
                     const std::string& no, std::function<void(const std::string&)> answer);
    void openPath(const std::string& path);
    void saveToPath(const std::string& path);
    void rememberPath(const std::string& path);
    void autosaveTick();
    void stopAutosave();
    static bool editTasks(std::vector<LevelTask>& tasks, int32_t taskIndex,
                          const std::string& typeId);
    static const Color& ColorOfId(int32_t id);

    std::unique_ptr<IEditorFileSystem> fs_;
    std::vector<std::weak_ptr<IContextListener>> listeners_;
    Document document_;
    EditorState state_;
    EditorScriptCompiler scriptCompiler_;
    EditorHelpLoader helpLoader_;
    kestrel::platform::TimerId autosaveTimer_ = 0;
    bool saveRequested_ = false;
    int32_t autocommitLocks_ = 0;
    Level* currentLevel_ = nullptr;
};

}  // namespace match3
