/*
 * Applies the editor's commands to the current level and tells the listeners what changed. An edit
 * method changes the level and then calls onEdited, which informs the document before it sends the
 * event. File commands go through document_, and onLevelReload stores the level that the edit
 * methods work on, so a level has to be loaded before they are called. Autosave runs beside this:
 * requestSharedObjectSync arms a timer and a pre-exit callback, and whichever comes first writes
 * the record. Prompts pass through the view and continue in their answer callbacks.
 */
#include "match3/editor/context/Context.h"

#include <algorithm>

#include "error/Error.h"
#include "log/Logger.h"
#include "lua/modules/LuaModuleSupport.h"
#include "match3/editor/EditorScriptFile.h"
#include "match3/editor/context/Change.h"
#include "match3/level/Cell.h"
#include "match3/level/CellTag.h"
#include "match3/level/Color.h"
#include "match3/level/GravityHintMode.h"
#include "match3/level/Level.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/chip/ChipData.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/generator/SpecialGenerator.h"
#include "match3/level/generator/SpecialGeneratorMode.h"
#include "match3/level/padlock/Padlock.h"
#include "match3/level/padlock/PadlockSet.h"

namespace match3 {

// Named, not anonymous: the unity batches put this file beside the document's helpers.
namespace editor_context {

// The field is named path because the messages use $(path), but several callers put a prompt's
// message or an exception's text in it.
kestrel::Value PathField(const std::string& path) {
    kestrel::Record record;
    record.set("path", path);
    return kestrel::Value(std::move(record));
}

bool EndsWithMatch3(const std::string& path) {
    static const std::string end = ".match3";
    // The size test comes first: for a path shorter than the ending, the unsigned subtraction
    // would wrap round. The comparison is case-sensitive, so "a.MATCH3" does not match.
    return path.size() >= end.size() &&
           path.compare(path.size() - end.size(), end.size(), end) == 0;
}

// The first n >= 1 for which no name of the list is prefix + n.
template <class List, class NameOf>
std::string FirstFreeName(const std::string& prefix, const List& list, NameOf nameOf) {
    // Gaps are filled: with "Wave 1" and "Wave 3" in the list the result is "Wave 2". The loop
    // ends because a finite list cannot take every number. An item without a name blocks none.
    for (int32_t n = 1;; ++n) {
        const std::string name = prefix + std::to_string(n);
        const bool taken = std::any_of(list.begin(), list.end(), [&](const auto* item) {
            const std::optional<std::string> itemName = nameOf(item);
            return itemName && *itemName == name;
        });
        if (!taken)
            return name;
    }
}

template <class T>
int32_t IndexIn(const std::vector<T*>& list, const T* item) {
    // Compares addresses, not contents, so two zones with equal names stay distinct. The -1 for an
    // absent item is what the edit methods use to refuse it.
    const auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

}  // namespace editor_context

using editor_context::IndexIn;
using kestrel::Log;

// Members are initialised in the order the class declares them, not the order written here: fs_
// has to be declared before scriptCompiler_, which dereferences it.
Context::Context(std::unique_ptr<IEditorFileSystem> fs, Settings settings)
    : fs_(std::move(fs)),
      document_(*this, settings.document),
      scriptCompiler_(*fs_, settings.document.projectPath),
      helpLoader_(std::move(settings.help)) {
    // This is the standing handler, which only logs. preprocessScript replaces it for the length
    // of one run to collect the errors.
    scriptCompiler_.errorCallback = [](const std::string& code, const std::string& arg) {
        kestrel::Record fields;
        fields.set("code", code);
        fields.set("arg", arg);
        Log.error("script-compiler", "Level script failed to compile $(code): $(arg)",
                  kestrel::Value(std::move(fields)));
    };
}

Context::~Context() {
    // A reload of the application drops the context: the pending record is written now and
    // nothing registered may reach it afterwards.
    if (saveRequested_) {
        // An exception leaving a destructor would end the program, so a failed write is only
        // logged.
        try {
            document_.syncSharedObject();
        } catch (const std::exception& e) {
            Log.error(Document::Sender, "Can't write the autosave record: $(path)",
                      editor_context::PathField(e.what()));
        }
    }
    stopAutosave();
}

const std::vector<std::string>& Context::Colors() {
    // createPadlock looks these names up as task types and dereferences the result, so each has to
    // be a valid task type id too.
    static const std::vector<std::string> colors{"red",    "blue",   "green",
                                                 "orange", "purple", "yellow"};
    return colors;
}

// The list holds weak pointers: the caller has to keep the listener alive, and letting go of it is
// enough to unsubscribe. Adding the same listener twice has no effect, so it is told once per
// event.
void Context::addListener(const std::shared_ptr<IContextListener>& listener) {
    for (const auto& held : listeners_)
        if (held.lock() == listener)
            return;
    listeners_.push_back(listener);
}

template <class F>
void Context::forEachListener(F&& f) {
    // Walked over a copy: a listener may add another or drop out while it is told.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const auto& l) { return l.expired(); }),
                     listeners_.end());
    const std::vector<std::weak_ptr<IContextListener>> copy = listeners_;
    // The lock keeps a listener alive for the length of its call and skips one that died earlier
    // in the same walk. A listener added during the walk hears only later events.
    for (const auto& weak : copy)
        if (std::shared_ptr<IContextListener> listener = weak.lock())
            f(*listener);
}

// Does not touch the document, so a change to the level itself goes through onEdited instead.
void Context::send(const std::string& type, const ChangeArgs& args) {
    forEachListener([&](IContextListener& l) { l.onChanged(type, args); });
}

void Context::promptOk(const std::string& title, const std::string& message) {
    if (!view) {
        Log.error(Sender, "No view for the prompt: $(path)", editor_context::PathField(message));
        return;
    }
    view->promptOk(title, message);
}

void Context::promptYesNo(const std::string& title, const std::string& message,
                          const std::string& yes, const std::string& no,
                          std::function<void(const std::string&)> answer) {
    // Without a view the question is only logged and the answer never runs, so what depends on the
    // answer, such as replacing a file, does not happen.
    if (!view) {
        Log.error(Sender, "No view for the prompt: $(path)", editor_context::PathField(message));
        return;
    }
    view->promptYesNo(title, message, yes, no,
                      document_.bindOperation<const std::string&>(std::move(answer)));
}

// Loading and files.

void Context::loadLastLevel() {
    // The record is restored before the check, because the check concerns the working path that
    // comes with it.
    document_.loadFromSharedObject(DocumentSharedObjectName);
    document_.checkWorkingPath(*fs_);
}

void Context::loadEmptyLevel(bool force) {
    // The default level is the fallback for a template that cannot be loaded; force goes straight
    // to it without trying the template.
    if (force || !document_.tryLoadFromTemplate(*fs_))
        document_.createDefaultLevel();
}

void Context::loadLevelFromPath(const std::string& path) {
    openPath(path);
}

void Context::loadLevelFromBinary(const kestrel::ByteArray& bytes) {
    // A failure to load becomes a prompt and does not reach the caller as an exception.
    try {
        document_.loadFromData("", bytes, "");
    } catch (const std::exception& e) {
        notifyLoadFailed("", e.what());
    }
}

void Context::rememberPath(const std::string& path) {
    // The stored path only gives the browse dialogs a starting place, so failing to store it must
    // not stop the open or save in progress.
    try {
        state_.setLastPath(path);
    } catch (const std::exception&) {
        Log.warning(Sender, "Can't remember the path $(path)", editor_context::PathField(path));
    }
}

void Context::openPath(const std::string& path) {
    // Remembered before the read, so even a path that fails to open is where the next dialog
    // starts.
    rememberPath(path);
    // The callback captures this local by reference, which works only because the read answers
    // before it returns. An implementation that answered later would write to a variable that is
    // gone.
    bool answered = false;
    fs_->readFileContentsSync(path, [this, &answered](const std::string& p, const std::string& code,
                                                      const EditorFileRead& result) {
        answered = true;
        if (code != EditorFileCodes::Ok || !result.content) {
            promptOk("Can't open file", "Can't open file '" + p + "'");
            return;
        }
        // The file system's buffer is overwritten by the next read: the document reads a
        // copy.
        const kestrel::ByteArray content = *result.content;
        // A file that was read but cannot be parsed ends here, with a load failure naming the
        // path; a file that could not be read was already reported above.
        try {
            document_.loadFromData(p, content, std::to_string(result.timestamp));
        } catch (const std::exception& e) {
            notifyLoadFailed(p, e.what());
        }
    });
    // A file system that refuses the path without an answer fails the same way.
    if (!answered)
        promptOk("Can't open file", "Can't open file '" + path + "'");
}

bool Context::open() {
    if (!fs_->hasSystemBrowseDialog())
        return false;
    // The callback gets no path when the user picks none, and then the current level stays.
    fs_->browseForOpenLevel(state_.lastPath().value_or(""),
                            [this](const std::optional<std::string>& path) {
                                if (path)
                                    openPath(*path);
                            });
    // True means only that the dialog was requested; the user may still cancel it or the load may
    // fail.
    return true;
}

bool Context::save() {
    // False tells the caller that the level has no file of its own yet, so a path has to be chosen
    // through saveAs first.
    if (!document_.hasPersistentPath())
        return false;
    document_.saveWorkingFile(*fs_);
    return true;
}

bool Context::saveAs() {
    if (!fs_->hasSystemBrowseDialog())
        return false;
    fs_->browseForSaveLevel(state_.lastPath().value_or(""),
                            document_.bindOperation<const std::optional<std::string>&>(
                                [this](const std::optional<std::string>& path) {
                                    if (path)
                                        saveToPath(*path);
                                }));
    return true;
}

void Context::saveToPath(const std::string& chosen) {
    Log.info(Document::Sender, "Saving as $(path)", editor_context::PathField(chosen));
    std::string path = chosen;
    bool named = false;
    // Three cases: an existing directory "levels" gives "levels/level.match3", a new name "a"
    // gives "a.match3", and an existing file "a.txt" is kept as chosen, without the ending. named
    // records that the path differs from the one the user picked.
    if (fs_->isDirectory(chosen)) {
        path = chosen + "/level.match3";
        named = true;
    } else if (!fs_->isExists(chosen) && !editor_context::EndsWithMatch3(chosen)) {
        path = chosen + ".match3";
        named = true;
    }
    const auto write = [this](const std::string& target) {
        rememberPath(target);
        document_.saveToPersistent(*fs_, target);
        // Sent after the save, so listeners get the working path as the document holds it then,
        // not the path before the save.
        send(Change::Name, {document_.getWorkingPath()});
    };
    // The dialog asked about the path chosen, not about the name made from it: a file of that
    // name is replaced only when the user says so.
    if (named && fs_->isExists(path)) {
        // The lambda takes write and path by value, because the answer may come after this method
        // has returned.
        promptYesNo("File exists", "File '" + path + "' already exists.\nReplace it?", "Replace",
                    "Cancel", [write, path](const std::string& answer) {
                        if (answer == "yes")
                            write(path);
                    });
        return;
    }
    write(path);
}

const kestrel::ByteArray& Context::exportLevel() {
    return document_.exportData(scriptCompiler_);
}

void Context::compileLevel(Level& level) {
    document_.compileLevel(scriptCompiler_, level);
}

std::string Context::getName() const {
    const std::string& path = document_.getWorkingPath();
    return path.empty() ? UnnamedLevel : path;
}

// Level information.

void Context::changeLevelMode(const LevelMode* mode) {
    currentLevel_->info.mode = mode;
    onEdited(Change::InfoMode, {mode});
}

void Context::changeLevelLimit(int32_t limit) {
    LevelInfo& info = currentLevel_->info;
    // A negative limit is stored as 0: -5 and 0 give the same level. The event carries the stored
    // value, not the requested one. changePrelevelDelay treats its delay the same way.
    info.limit = std::max(limit, 0);
    onEdited(Change::Info, {&info});
    onEdited(Change::InfoLimit, {info.limit});
}

void Context::changePrelevelDelay(int32_t delay) {
    LevelInfo& info = currentLevel_->info;
    info.prelevelDelay = std::max(delay, 0);
    onEdited(Change::Info, {&info});
    onEdited(Change::InfoPrelevelDelay, {info.prelevelDelay});
}

// No seeds is stored as an absent value and not as an empty text, and the specific event then
// carries an empty argument, so a listener has to allow for both forms.
void Context::changeExcludedSeeds(const std::string& excludedSeeds) {
    LevelInfo& info = currentLevel_->info;
    if (excludedSeeds.empty())
        info.excludedSeeds.reset();
    else
        info.excludedSeeds = excludedSeeds;
    onEdited(Change::Info, {&info});
    onEdited(Change::InfoExcludedSeeds,
             {info.excludedSeeds ? ChangeArg(*info.excludedSeeds) : ChangeArg()});
}

// Throws on an unknown id. The callers resolve the colour before they change anything, so a bad id
// leaves the level untouched and sends no event.
const Color& Context::ColorOfId(int32_t id) {
    const Color* color = Color::ByID(id);
    if (!color)
        throw kestrel::Error("unknown colour id " + std::to_string(id));
    return *color;
}

void Context::editLevelColorEnabled(int32_t colorId, bool enabled) {
    const Color& color = ColorOfId(colorId);
    LevelColors& colors = currentLevel_->info.colors();
    if (enabled)
        colors.add(color);
    else
        colors.remove(color);
    onEdited(Change::InfoColors, {&colors});
}

void Context::editLevelColorLock(bool locked) {
    LevelColors& colors = currentLevel_->info.colors();
    colors.setLockVisual(locked);
    onEdited(Change::InfoColors, {&colors});
}

void Context::editLevelAutoValves(bool flag) {
    currentLevel_->info.auto_valves = flag;
    onEdited(Change::InfoAutoValves, {flag});
}

void Context::editLevelBubblesOverride(bool flag) {
    currentLevel_->info.bubbles_override = flag;
    onEdited(Change::InfoBubblesOverride, {flag});
}

void Context::editHintGravity(const GravityHintMode& mode) {
    currentLevel_->info.hintGravity = &mode;
    onEdited(Change::InfoHintGravity, {std::string(mode.id)});
}

void Context::toggleBooster(const std::string& booster) {
    std::vector<std::string>& restricted = currentLevel_->info.restrictedBoosters();
    // The list names the boosters that are forbidden, so the first call for a booster restricts it
    // and the second allows it again. The event carries only the name; a listener reads the list
    // to learn the new state.
    const auto it = std::find(restricted.begin(), restricted.end(), booster);
    if (it != restricted.end())
        restricted.erase(it);
    else
        restricted.push_back(booster);
    onEdited(Change::InfoBoosters, {booster});
}

void Context::changeScriptMain(const std::string& main) {
    std::optional<std::string>& current = currentLevel_->script.main;
    if (current.value_or("") == main && current.has_value() == !main.empty())
        return;
    current = main;
    onEdited(Change::ScriptMain, {main});
}

// Special generators.

void Context::createSpecialGen(const SpecialGeneratorType& type) {
    // Asking is enough to create: getSpecialGenerator returns a reference, never null, so the edit
    // methods below can use it without a separate creation step.
    SpecialGenerator& generator = currentLevel_->getSpecialGenerator(type);
    onEdited(Change::SpecialGen, {&generator});
}

void Context::editSpecialGen(const SpecialGeneratorType& type, int32_t max, double percent,
                             int32_t count) {
    SpecialGenerator& generator = currentLevel_->getSpecialGenerator(type);
    generator.max = max;
    // A share from 0 to 1 in ten-thousandths, the fraction cut off (0.57 gives 5699), through
    // the project's one conversion of a real (not-a-number gives 0).
    generator.percent = kestrel::luamodule::ToInt32(percent * SpecialGenerator::FullCount);
    generator.count = count;
    onEdited(Change::SpecialGen, {&generator});
}

void Context::editSpecialGenTasks(const SpecialGeneratorType& type, const std::string& tasks) {
    SpecialGenerator& generator = currentLevel_->getSpecialGenerator(type);
    generator.counters = tasks;
    onEdited(Change::SpecialGen, {&generator});
}

void Context::editSpecialGenSeq(const SpecialGeneratorType& type, const std::string& seq) {
    SpecialGenerator& generator = currentLevel_->getSpecialGenerator(type);
    generator.sequence = seq;
    onEdited(Change::SpecialGen, {&generator});
}

void Context::editSpecialGenTag(const SpecialGeneratorType& type, const std::string& tag) {
    SpecialGenerator& generator = currentLevel_->getSpecialGenerator(type);
    generator.tag = tag;
    onEdited(Change::SpecialGen, {&generator});
}

void Context::toggleSpecialGen(const SpecialGeneratorType& type) {
    SpecialGenerator& generator = currentLevel_->getSpecialGenerator(type);
    // Whatever the mode was, if it is not Spawn it becomes Spawn, so the toggle settles between
    // two modes. They are compared by address.
    generator.mode = generator.mode == &SpecialGeneratorMode::Spawn
                         ? &SpecialGeneratorMode::Generate
                         : &SpecialGeneratorMode::Spawn;
    onEdited(Change::SpecialGen, {&generator});
}

void Context::removeSpecialGen(const SpecialGeneratorType& type) {
    // Uses the lookup that can return null, so removing a generator the level does not have sends
    // no event.
    SpecialGenerator* generator = currentLevel_->findSpecialGenerator(type);
    if (!generator)
        return;
    // The level releases it: the listeners are told while it still exists.
    onEdited(Change::SpecialGen, {generator});
    currentLevel_->removeSpecialGenerator(type);
}

// Waves, zones and tags.

void Context::createWave() {
    const std::string name = editor_context::FirstFreeName(
        "Wave ", currentLevel_->getWaves(),
        [](const Wave* w) { return std::optional<std::string>(w->name); });
    Wave* wave = Wave::Create(name);
    currentLevel_->appendWave(wave);
    // The index is asked for after the wave was appended, so it is the wave's final place.
    onEdited(Change::WaveAdd, {wave, currentLevel_->getWaveIndex(wave)});
}

void Context::removeWave(Wave* wave) {
    if (!wave)
        return;
    // The wave leaves the list before the listeners hear of it, so the index says where it used to
    // be. A negative result means that the level does not hold this wave, and then it is not
    // disposed here.
    const int32_t index = currentLevel_->removeWave(wave);
    if (index < 0)
        return;
    // Told first, released after: the listeners may still read the wave they are given.
    onEdited(Change::WaveRemove, {wave, index});
    wave->dispose();
}

void Context::moveWave(Wave* wave, int32_t index) {
    if (!wave)
        return;
    // The event gives both the former index and the requested one, so a listener can move its own
    // row without rebuilding the list.
    const int32_t former = currentLevel_->moveWave(wave, index);
    if (former < 0)
        return;
    onEdited(Change::WaveMove, {wave, former, index});
}

void Context::editWaveRepeat(Wave* wave, bool value) {
    // The index serves two purposes: it goes into the event, and a negative one shows that the
    // wave is null or not in this level. In that case the wave is not changed and the document not
    // marked.
    const int32_t index = wave ? currentLevel_->getWaveIndex(wave) : -1;
    if (index < 0)
        return;
    wave->repeat = value;
    onEdited(Change::WaveEdit, {wave, index});
}

void Context::editWaveStartup(Wave* wave, bool value) {
    const int32_t index = wave ? currentLevel_->getWaveIndex(wave) : -1;
    if (index < 0)
        return;
    wave->startup = value;
    onEdited(Change::WaveEdit, {wave, index});
}

void Context::editWaveName(Wave* wave, const std::string& value) {
    const int32_t index = wave ? currentLevel_->getWaveIndex(wave) : -1;
    if (index < 0)
        return;
    // Names are not keys: a rename accepts a name already in use, and waves are told apart by
    // address. Only createWave looks for a free one.
    wave->name = value;
    onEdited(Change::WaveEdit, {wave, index});
}

void Context::createZone() {
    const std::string name = editor_context::FirstFreeName("Zone ", currentLevel_->zones(),
                                                           [](const Zone* z) { return z->name; });
    // Starts with all four numbers at zero; the zone tool gives the selected zone its rectangle
    // later.
    Zone* zone = Zone::Make(name, 0, 0, 0, 0);
    currentLevel_->appendZone(zone);
    onEdited(Change::ZoneAdd, {zone, IndexIn(currentLevel_->zones(), zone)});
}

void Context::removeZone(Zone* zone) {
    if (!zone)
        return;
    const int32_t index = currentLevel_->removeZone(zone);
    if (index < 0)
        return;
    // The zone is already out of the list but still alive, so listeners may read it; only after
    // they return is it disposed.
    onEdited(Change::ZoneRemove, {zone, index});
    zone->dispose();
}

void Context::editZoneName(Zone* zone, const std::string& value) {
    const int32_t index = zone ? IndexIn(currentLevel_->zones(), zone) : -1;
    if (index < 0)
        return;
    zone->name = value;
    onEdited(Change::ZoneEdit, {zone, index});
}

void Context::createTag() {
    CellTagSet& tags = currentLevel_->tags;
    // The first tag of a level gets a fixed name and later ones are numbered: "SpecialGen", then
    // "Tag1", then "Tag2". An empty set decides this, so after all tags are removed the next one
    // is "SpecialGen" again.
    const std::string name =
        tags.count() == 0 ? std::string("SpecialGen")
                          : editor_context::FirstFreeName("Tag", tags.getTags(),
                                                          [](const CellTag* t) { return t->name; });
    CellTag* tag = CellTag::Make(name);
    tags.add(tag);
    onEdited(Change::TagAdd, {tag, tags.count() - 1});
}

void Context::removeTag(CellTag* tag) {
    if (!tag)
        return;
    const int32_t index = currentLevel_->tags.remove(tag);
    if (index < 0)
        return;
    onEdited(Change::TagRemove, {tag, index});
    // Cells refer to the tag itself, so they have to drop it before dispose. The listeners were
    // told earlier, so during TagRemove the cells still carry it.
    currentLevel_->visitCells([tag](int32_t, int32_t, Cell& cell) { cell.clearTag(*tag); });
    tag->dispose();
}

void Context::editTagName(CellTag* tag, const std::string& value) {
    const int32_t index = tag ? IndexIn(currentLevel_->tags.getTags(), tag) : -1;
    if (index < 0)
        return;
    tag->name = value;
    onEdited(Change::TagEdit, {tag, index});
}

// Tasks and padlocks.

bool Context::editTasks(std::vector<LevelTask>& tasks, int32_t taskIndex,
                        const std::string& typeId) {
    if (taskIndex < 0)
        return false;
    const LevelTaskType* type = LevelTaskType::Find(typeId);
    // An index at or past the end means a new task, whatever its exact value: with two tasks,
    // index 5 adds a third at index 2. An unknown type adds nothing there.
    if (static_cast<size_t>(taskIndex) >= tasks.size()) {
        if (!type)
            return false;
        tasks.push_back(LevelTask::Make(*type, 0));
        return true;
    }
    // An unknown type id is how a task is deleted, and the tasks after it move down by one.
    // Changing to a known type keeps the task's count.
    if (!type)
        tasks.erase(tasks.begin() + taskIndex);
    else
        tasks[static_cast<size_t>(taskIndex)].type = type;
    return true;
}

bool Context::editTaskType(int32_t taskIndex, const std::string& typeId) {
    // Nothing is sent when editTasks refuses, so the document is marked only for a real change.
    if (!editTasks(currentLevel_->info.tasks(), taskIndex, typeId))
        return false;
    onEdited(Change::TaskEdit);
    return true;
}

bool Context::editTaskCount(int32_t taskIndex, int32_t count) {
    std::vector<LevelTask>& tasks = currentLevel_->info.tasks();
    // Unlike the type edit, an index past the end is refused here: a count without a type cannot
    // make a task.
    if (taskIndex < 0 || static_cast<size_t>(taskIndex) >= tasks.size())
        return false;
    tasks[static_cast<size_t>(taskIndex)].count = count;
    onEdited(Change::TaskEdit);
    return true;
}

// Shares editTasks with the level's own tasks, so the same rules for adding and deleting hold;
// only the event differs.
bool Context::editPadlockTaskType(Padlock& padlock, int32_t taskIndex, const std::string& typeId) {
    if (!editTasks(padlock.tasks, taskIndex, typeId))
        return false;
    onEdited(Change::PadlockTaskEdit);
    return true;
}

bool Context::editPadlockTaskCount(Padlock& padlock, int32_t taskIndex, int32_t count) {
    if (taskIndex < 0 || static_cast<size_t>(taskIndex) >= padlock.tasks.size())
        return false;
    padlock.tasks[static_cast<size_t>(taskIndex)].count = count;
    onEdited(Change::PadlockTaskEdit);
    return true;
}

void Context::createPadlock(PadlockSet& padlocks) {
    const std::vector<std::string>& colors = Colors();
    const double draw = kestrel::platform::Platform::random().uniform();
    // Scales the draw to an index: 0.5 with six colours gives 3, "orange". The minimum keeps a
    // draw of exactly 1 at the last colour instead of one past the end.
    const size_t pick = std::min(colors.size() - 1, static_cast<size_t>(draw * colors.size()));
    Padlock* padlock = Padlock::Make();
    padlock->addTask(LevelTask::Make(*LevelTaskType::Find(colors[pick]), 3));
    padlocks.add(padlock);
    onEdited(Change::PadlockAdd, {padlock});
}

void Context::movePadlock(PadlockSet& padlocks, Padlock* padlock, int32_t index) {
    // A negative result means that the set does not hold this padlock. The event carries only the
    // requested index, not the former one as a wave move does.
    if (!padlock || padlocks.movePadlock(padlock, index) < 0)
        return;
    onEdited(Change::PadlockMove, {padlock, index});
}

void Context::removePadlock(PadlockSet& padlocks, Padlock* padlock) {
    if (!padlock || !padlocks.remove(padlock))
        return;
    onEdited(Change::PadlockRemove, {padlock});
    // Comes last because the listeners are handed this same pointer; they must not keep it after
    // the call.
    padlock->dispose();
}

// Generators and chips.

void Context::editGeneratorDefault(GeneratorWeights& weights, bool useDefault) {
    weights.setUseDefaults(useDefault);
    onEdited(Change::GeneratorEdit, {&weights});
}

void Context::editGeneratorColorWeight(GeneratorWeights& weights, int32_t colorId, int32_t weight) {
    weights.setWeightForColor(ColorOfId(colorId), weight);
    onEdited(Change::GeneratorEdit, {&weights});
}

void Context::editGeneratorEdgeOnly(Generator& generator, bool flag) {
    generator.edgeOnly = flag;
    onEdited(Change::GeneratorEdit, {&generator});
}

void Context::editGeneratorLiquidOnly(Generator& generator, bool flag) {
    generator.liquidOnly = flag;
    onEdited(Change::GeneratorEdit, {&generator});
}

void Context::editGeneratorNewSequence(Generator& generator, bool flag) {
    generator.new_sequence = flag;
    onEdited(Change::GeneratorEdit, {&generator});
}

void Context::editGeneratorValveFinite(Generator& generator, bool flag) {
    generator.valve_finite = flag;
    onEdited(Change::GeneratorEdit, {&generator});
}

void Context::editGeneratorValve(Generator& generator, const std::optional<std::string>& valve) {
    generator.valve = valve;
    onEdited(Change::GeneratorEdit, {&generator});
}

void Context::editGeneratorSequence(Generator& generator, const std::string& sequence) {
    generator.sequence = sequence;
    onEdited(Change::GeneratorEdit, {&generator});
}

void Context::editChipData(int32_t row, int32_t column, Cell& cell, ChipData* data) {
    ChipTemplate* chip = cell.chip();
    // The method takes over data: with no chip to receive it, it is disposed here, so the caller
    // must not use or release it afterwards. The level is unchanged then, and no event is sent.
    if (!chip) {
        if (data)
            data->dispose();
        return;
    }
    // Passes the chip's own type back in, so that only the data changes.
    chip->update(*chip->type(), data);
    onEdited(Change::ChipDataEdit, {row, column, &cell, data});
}

Cell* Context::findCell(int32_t row, int32_t column, int32_t wave) const {
    if (!currentLevel_)
        return nullptr;
    // A negative wave stands for the main field, and 0 is the first wave. With two waves, index 2
    // gives null, as does having no level.
    if (wave < 0)
        return currentLevel_->field.cells.findCell(row, column);
    const std::vector<Wave*>& waves = currentLevel_->getWaves();
    if (static_cast<size_t>(wave) >= waves.size())
        return nullptr;
    return waves[static_cast<size_t>(wave)]->cells.findCell(row, column);
}

// Reports of the canvas.

void Context::markDirty() {
    // Tells the document only: no change event goes out, so a caller that wants listeners to
    // refresh has to use onEdited.
    document_.onLevelEdited();
}

void Context::onEdited(const std::string& type, const ChangeArgs& args) {
    // Choosing another wave or padlock alters nothing in the level, so it must not count as an
    // edit. For real edits the document is told first, so listeners see its state after the edit.
    if (type != Change::WaveActive && type != Change::PadlockActive)
        document_.onLevelEdited();
    send(type, args);
}

void Context::onActiveWaveChanged(Wave* wave) {
    // No active wave is sent as an empty argument and not as a null wave pointer; the padlock
    // report does the same.
    onEdited(Change::WaveActive, {wave ? ChangeArg(wave) : ChangeArg()});
}

void Context::onActivePadlockChanged(Padlock* padlock) {
    onEdited(Change::PadlockActive, {padlock ? ChangeArg(padlock) : ChangeArg()});
}

void Context::startGeneratorEditing(Generator& generator) {
    // Opening the editor is not an edit yet, so the document is not told. The changes come later
    // through the editGenerator methods.
    forEachListener([&](IContextListener& l) { l.onStartEditGenerator(generator); });
}

void Context::startColorWeightEditing(CellColorWeight* weights, int32_t row, int32_t column,
                                      Cell& cell, Wave* wave) {
    // -1 means the main field, the same convention findCell uses, so a listener can pass row,
    // column and this index back to find the cell.
    const int32_t waveIndex = wave ? currentLevel_->getWaveIndex(wave) : -1;
    forEachListener([&](IContextListener& l) {
        l.onStartEditColorWeight(weights, row, column, cell, waveIndex);
    });
}

void Context::startSnailDataEditing(ChipDataContainer& data, int32_t row, int32_t column,
                                    Cell& cell, Wave* wave) {
    const int32_t waveIndex = wave ? currentLevel_->getWaveIndex(wave) : -1;
    forEachListener(
        [&](IContextListener& l) { l.onStartEditSnailData(data, row, column, cell, waveIndex); });
}

// Undo and the autocommit lock.

void Context::undo() {
    // Ignored, not queued, while a lock is held, which is also the time when autocommit is off.
    if (autocommitLocks_ == 0)
        document_.undo();
}

void Context::redo() {
    if (autocommitLocks_ == 0)
        document_.redo();
}

void Context::addAutocommitLock() {
    // Locks are counted, so they may nest: after two locks it takes two removals before autocommit
    // comes back.
    ++autocommitLocks_;
    document_.setAutocommit(false);
}

void Context::removeAutocommitLock() {
    // A removal too many stays at 0. A negative count would keep autocommit off, since only 0
    // turns it on.
    if (autocommitLocks_ > 0)
        --autocommitLocks_;
    document_.setAutocommit(autocommitLocks_ == 0);
}

// Scripts.

std::optional<std::vector<std::string>> Context::preprocessScript() {
    // Absent means that no error was reported; a list that is present holds at least one entry,
    // because it is made when the first error arrives.
    std::optional<std::vector<std::string>> diagnostics;
    auto logger = std::move(scriptCompiler_.errorCallback);
    scriptCompiler_.errorCallback = [&diagnostics](const std::string& code,
                                                   const std::string& arg) {
        if (!diagnostics)
            diagnostics.emplace();
        diagnostics->push_back(code + " : " + arg);
    };
    try {
        document_.preprocessScript(scriptCompiler_);
    } catch (...) {
        // The collecting callback refers to a local of this call, so the logger has to be back in
        // place before the exception leaves.
        scriptCompiler_.errorCallback = std::move(logger);
        throw;
    }
    // Sent while the collector is still installed, so errors from a script compiled by a listener
    // in answer to it also land in diagnostics.
    send(Change::ScriptPreprocess, {});
    scriptCompiler_.errorCallback = std::move(logger);
    return diagnostics;
}

void Context::editScriptFile(const EditorScriptFile& file) {
    if (!file.path)
        return;
    // A missing type means only that the read failed: a file that exists is never replaced.
    if (file.type < 0 && !fs_->isExists(*file.path))
        fs_->createFile(*file.path);
    fs_->editExternally(*file.path);
}

// The document's reports.

void Context::onLevelReload(Level& level, bool fromPreviousState) {
    // Set before the listeners are told, so they can already call edit methods and findCell on the
    // new level. Only the address is kept, and pointers to the former level's waves, zones or
    // cells must not be used with the new one.
    currentLevel_ = &level;
    forEachListener([&](IContextListener& l) { l.onLevelReload(level, fromPreviousState); });
}

void Context::onDirtyChanged(bool dirty) {
    send(Change::Dirty, {dirty});
}

void Context::requestSharedObjectSync() {
    // Later requests join the one pending: they do not restart the delay, so steady editing cannot
    // put the write off for ever. The record is made when the timer fires and so includes edits
    // made in the meantime.
    if (saveRequested_)
        return;
    saveRequested_ = true;
    kestrel::Application::Instance().addPreExitCallback(this);
    autosaveTimer_ = kestrel::platform::Platform::timers().setTimeout(AutosaveDelayMs, [this] {
        // The timer has fired, so its id is dropped first; otherwise stopAutosave would clear a
        // timer that is already spent.
        autosaveTimer_ = 0;
        autosaveTick();
    });
}

void Context::autosaveTick() {
    if (!saveRequested_)
        return;
    document_.syncSharedObject();
    stopAutosave();
}

// Drops the pending request without writing it, so the callers write the record first. It may run
// with nothing pending, as the destructor does, and a zero id means that no timer is armed.
void Context::stopAutosave() {
    if (autosaveTimer_ != 0)
        kestrel::platform::Platform::timers().clearTimeout(autosaveTimer_);
    autosaveTimer_ = 0;
    kestrel::Application::Instance().removePreExitCallback(this);
    saveRequested_ = false;
}

bool Context::onApplicationPreExit() {
    if (saveRequested_) {
        document_.syncSharedObject();
        // The record has just been written, so the timer is cancelled to keep it from writing
        // again during the exit.
        if (autosaveTimer_ != 0)
            kestrel::platform::Platform::timers().clearTimeout(autosaveTimer_);
        autosaveTimer_ = 0;
        saveRequested_ = false;
    }
    return false;
}

void Context::notifyWorkingPathMissing(const std::string& path) {
    // Only "yes" keeps the level. Any other answer discards it for the template or, failing that,
    // the default level.
    promptYesNo("File is missing", "Working file '" + path + "' is missing.\nKeep editing?",
                "Keep editing", "Discard level", [this](const std::string& answer) {
                    if (answer != "yes")
                        loadEmptyLevel(false);
                });
}

void Context::notifyWorkingPathChanged(const std::string& path, bool wasDirty) {
    // With no unsaved edits there is nothing to lose, so the file is reloaded without a question.
    // Otherwise only "yes" reloads, and any other answer keeps the user's edits.
    if (!wasDirty) {
        openPath(path);
        return;
    }
    promptYesNo("File has changed",
                "Working file '" + path + "' has changed externally.\nDo you want to reload?",
                "Reload (discard changes)", "Keep", [this, path](const std::string& answer) {
                    if (answer == "yes")
                        openPath(path);
                });
}

void Context::notifyWorkingPathSaveFailed(const std::string& path) {
    promptOk("Save Failed", "Can't save file '" + path + "'");
}

void Context::notifyLoadFailed(const std::string& path, const std::string& error) {
    // The cause goes to the log and the user sees only the path.
    Log.error(Document::Sender, "Load failed: $(path)", editor_context::PathField(error));
    promptOk("Load failed", "Can't load file '" + path + "'");
}

}  // namespace match3
