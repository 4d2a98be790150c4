/*
 * Drives the editor context through its public methods and checks what comes out: the level, the
 * lines gathered by the listener, the prompts gathered by the view, and the files and records in
 * memory. Most tests load a level first, because the fixture's level() needs a current one. A
 * listener->take() just before an edit throws away the events of the setup, so that the next
 * take() returns that edit's events alone. Work that waits for a timer or a file dialog shows no
 * result until frame() has run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "match3/editor/EditorScriptFile.h"
#include "match3/editor/context/Change.h"
#include "match3/editor/context/ContextTestRig.h"
#include "match3/level/Color.h"
#include "match3/level/GravityHintMode.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/LevelWriter.h"
#include "match3/level/generator/GeneratorWeights.h"
#include "match3/level/generator/SpecialGeneratorMode.h"
#include "match3/level/generator/SpecialGeneratorType.h"

using editor_testing::ContextTest;
using match3::Change;
using match3::Level;
using match3::Wave;

namespace {

// Gives the level's text form as a string. The prompt test puts it on the memory disk as the
// content of a level file, so the context can load it back.
std::string sourceText(Level& level) {
    match3::LevelWriter writer;
    kestrel::ByteArray out;
    writer.saveText(level, out);
    return out.toString();
}

}  // namespace

// Existing names are put into the level directly, so the context's create call is the only thing
// under test that chooses a name. The new item is expected at the back of its list.
TEST_F(ContextTest, NewWavesZonesAndTagsTakeTheFirstFreeName) {
    context->loadEmptyLevel(true);
    struct Case {
        std::vector<std::string> existing;
        std::string made;
    };
    // With "Wave 1" and "Wave 3" taken, the lowest gap is 2. The comparison respects case: an
    // existing "wave 1" leaves "Wave 1" free.
    const Case waves[] = {{{}, "Wave 1"}, {{"Wave 1", "Wave 3"}, "Wave 2"}, {{"wave 1"}, "Wave 1"}};
    for (const Case& c : waves) {
        level().resetWaves();
        for (const auto& name : c.existing)
            level().appendWave(Wave::Create(name));
        context->createWave();
        EXPECT_EQ(level().getWaves().back()->name, c.made);
    }
    const Case zones[] = {{{"Zone 1", "Zone 3"}, "Zone 2"}, {{"Zone 2"}, "Zone 1"}};
    for (const Case& c : zones) {
        // The pointer is taken before the removal, since back() would afterwards name another zone
        // or none. The zone is disposed only once it has left the level.
        while (!level().zones().empty()) {
            match3::Zone* z = level().zones().back();
            level().removeZone(z);
            z->dispose();
        }
        for (const auto& name : c.existing)
            level().appendZone(match3::Zone::Make(name, 0, 0, 0, 0));
        context->createZone();
        EXPECT_EQ(level().zones().back()->name, c.made);
    }
    // "SpecialGen" is given only when there are no tags at all. A lone "Tag2" already leads to
    // "Tag1", although "SpecialGen" is still unused.
    const Case tags[] = {
        {{}, "SpecialGen"}, {{"Tag2"}, "Tag1"}, {{"Tag1"}, "Tag2"}, {{"SpecialGen"}, "Tag1"}};
    for (const Case& c : tags) {
        level().tags.reset();
        for (const auto& name : c.existing)
            level().tags.add(match3::CellTag::Make(name));
        context->createTag();
        EXPECT_EQ(level().tags.getTags().back()->name, c.made);
    }
}

// Each of these edits sends two events and takes two undos to reverse. Two undos after the seeds
// edit therefore still show limit 0, and two more bring back 12.
TEST_F(ContextTest, InformationEditsSendTheirEventsAndUndoStepByStep) {
    context->loadEmptyLevel(true);
    context->changeLevelLimit(12);
    listener->take();
    // A negative limit is stored as 0, and the event carries the stored value, not the -5 that was
    // passed.
    context->changeLevelLimit(-5);
    EXPECT_EQ(level().info.limit, 0);
    EXPECT_EQ(listener->take(), "info info | info.limit 0");
    // Empty text clears the optional seeds rather than storing an empty string, so the event's
    // argument reads "none".
    context->changeExcludedSeeds("");
    EXPECT_FALSE(level().info.excludedSeeds.has_value());
    EXPECT_EQ(listener->take(), "info info | info.excludedseeds none");
    context->undo();
    context->undo();
    EXPECT_EQ(level().info.limit, 0);
    context->undo();
    context->undo();
    EXPECT_EQ(level().info.limit, 12);
    // The second toggle takes back the first, which leaves no booster restricted.
    context->toggleBooster("line");
    context->toggleBooster("line");
    EXPECT_TRUE(level().info.restrictedBoosters().empty());
    context->editHintGravity(match3::GravityHintMode::Never);
    // The lines of the earlier undos and toggles were not taken, so only the last one is compared.
    EXPECT_EQ(listener->lines.back(), "info.hintgravity 'never'");
}

TEST_F(ContextTest, ASpecialGeneratorShareIsStoredInTenThousandthsCutOff) {
    context->loadEmptyLevel(true);
    std::ifstream golden(std::filesystem::path(GEMVALE_TEST_DATA) / "editor-context" /
                         "special_gen_percent.txt");
    // The share is read as text so that a failing case can print it exactly as the file spells it;
    // stod converts it only for the call.
    std::string share;
    int32_t stored = 0;
    int cases = 0;
    while (golden >> share >> stored) {
        context->editSpecialGen(match3::SpecialGeneratorType::Diamonds, 4, std::stod(share), 7);
        EXPECT_EQ(level().findSpecialGenerator(match3::SpecialGeneratorType::Diamonds)->percent,
                  stored)
            << share;
        ++cases;
    }
    // Guards the loop above: if the file could not be opened or a line did not parse, the loop
    // would end early and the missing cases would go unnoticed.
    EXPECT_EQ(cases, 7);
    // The reference is kept across both toggles, so the checks also rely on toggling changing this
    // object rather than replacing it. The mode starts as Generate and swaps with Spawn.
    match3::SpecialGenerator& fish =
        level().getSpecialGenerator(match3::SpecialGeneratorType::Fish);
    EXPECT_EQ(fish.mode, &match3::SpecialGeneratorMode::Generate);
    context->toggleSpecialGen(match3::SpecialGeneratorType::Fish);
    EXPECT_EQ(fish.mode, &match3::SpecialGeneratorMode::Spawn);
    context->toggleSpecialGen(match3::SpecialGeneratorType::Fish);
    EXPECT_EQ(fish.mode, &match3::SpecialGeneratorMode::Generate);
    listener->take();
    context->removeSpecialGen(match3::SpecialGeneratorType::Fish);
    // The second removal finds no generator of this type and sends nothing, so one line is
    // expected for two calls. The fish reference is not read after the first removal.
    context->removeSpecialGen(match3::SpecialGeneratorType::Fish);
    EXPECT_EQ(listener->take(), "special_gen special fish");
}

// An index inside the list changes that task's type and keeps its count, or removes the task when
// the type is unknown. An index at or past the end appends a known type with count 0 and refuses
// an unknown one. A negative index is refused.
TEST_F(ContextTest, TaskEditsByIndexAndType) {
    context->loadEmptyLevel(true);
    struct Case {
        int32_t index;
        std::string type;
        bool result;
        std::string tasks;
    };
    // The level starts each case with the tasks blue 5, green 6.
    const Case cases[] = {
        {2, "red", true, "blue 5, green 6, red 0"}, {2, "no-such-type", false, "blue 5, green 6"},
        {0, "no-such-type", true, "green 6"},       {1, "red", true, "blue 5, red 6"},
        {-1, "red", false, "blue 5, green 6"},      {7, "red", true, "blue 5, green 6, red 0"},
    };
    for (const Case& c : cases) {
        // A reference to the level's own list: assigning to it resets the tasks for each case, and
        // the context's edit is then visible through it.
        auto& tasks = level().info.tasks();
        tasks = {match3::LevelTask::Make(*match3::LevelTaskType::Find("blue"), 5),
                 match3::LevelTask::Make(*match3::LevelTaskType::Find("green"), 6)};
        listener->take();
        EXPECT_EQ(context->editTaskType(c.index, c.type), c.result) << c.index << " " << c.type;
        std::string text;
        for (const auto& t : tasks)
            text += (text.empty() ? "" : ", ") + std::string(t.type->id) + " " +
                    std::to_string(t.count);
        EXPECT_EQ(text, c.tasks) << c.index << " " << c.type;
        // A refused edit must send no event at all; an accepted one ends with "task.edit", which
        // has no arguments.
        EXPECT_EQ(listener->lines.empty() ? "" : listener->lines.back(),
                  c.result ? "task.edit" : "")
            << c.index;
    }
    // The last case left three tasks, so index 5 is past the end. Unlike a type edit, a count edit
    // does not append there.
    EXPECT_FALSE(context->editTaskCount(5, 1));
}

TEST_F(ContextTest, WavesAreToldOfBeforeTheyAreReleasedAndStrangersAreLeftAlone) {
    context->loadEmptyLevel(true);
    context->createWave();
    context->createWave();
    context->createWave();
    Wave* first = level().getWaves()[0];
    listener->take();
    // A target past the end puts the wave last, at index 2 of three, but the event reports the
    // requested 99 unchanged.
    context->moveWave(first, 99);
    EXPECT_EQ(listener->take(), "wave.move [Wave 1] 0 99");
    EXPECT_EQ(level().getWaves().back(), first);

    // The listener reads the removed wave during its event.
    context->removeWave(first);
    // Index 2 is where the move left the wave. Its name in the line is read from the object while
    // the event is being sent, so releasing it before the event would break this.
    EXPECT_EQ(listener->take(), "wave.remove [Wave 1] 2");
    // This wave never joins the level, so the context must neither change nor release it nor send
    // an event, and the test disposes of it itself.
    Wave* stranger = Wave::Create("Elsewhere");
    context->removeWave(stranger);
    context->editWaveName(stranger, "x");
    context->moveWave(stranger, 0);
    EXPECT_EQ(listener->take(), "");
    EXPECT_EQ(stranger->name, "Elsewhere");
    stranger->dispose();

    context->createZone();
    match3::Zone* zone = level().zones().back();
    listener->take();
    context->removeZone(zone);
    EXPECT_EQ(listener->take(), "zone.remove [Zone 1] 0");
    match3::PadlockSet& padlocks = level().field.padlocks;
    // A new padlock comes with one task whose count is 3. The ASSERTs stop the test before it
    // would index an empty list.
    context->createPadlock(padlocks);
    ASSERT_EQ(padlocks.padlocks.size(), 1u);
    ASSERT_EQ(padlocks.padlocks[0]->tasks.size(), 1u);
    EXPECT_EQ(padlocks.padlocks[0]->tasks[0].count, 3);
    context->removePadlock(padlocks, padlocks.padlocks[0]);
    EXPECT_EQ(listener->take(), "padlock.add padlock | padlock.remove padlock");
}

TEST_F(ContextTest, SelectionChangesMarkNothingAndCanvasEditsMarkTheDocument) {
    context->loadEmptyLevel(true);
    context->createWave();
    context->save();
    // Both the number of saved states and the dirty flag are compared with their values from
    // before the selection changes, so the test does not depend on what they start as.
    const int states = context->document().history().savedStates();
    const bool wasDirty = context->dirty();
    context->onActiveWaveChanged(level().getWaves()[0]);
    context->onActiveWaveChanged(nullptr);
    EXPECT_EQ(context->dirty(), wasDirty);
    EXPECT_EQ(context->document().history().savedStates(), states);
    // The cast picks the Generator alternative of the change argument. A null pointer is enough
    // here because the listener describes a generator without reading it.
    context->onEdited("generator.add", {static_cast<match3::Generator*>(nullptr)});
    EXPECT_TRUE(context->dirty());
    EXPECT_EQ(context->document().history().savedStates(), states + 1);
}

// Locks are counted: two are taken, and the edit is committed as a single state only when the
// second one is released.
TEST_F(ContextTest, AutocommitLocksPairAndUndoWaitsForTheirRelease) {
    context->loadEmptyLevel(true);
    const match3::LevelMode* before = level().info.mode;
    const int states = context->document().history().savedStates();
    context->addAutocommitLock();
    context->addAutocommitLock();
    context->changeLevelMode(&match3::LevelMode::Tasks);
    // One lock is still held, so autocommit stays off and the mode change has not yet become a
    // saved state.
    context->removeAutocommitLock();
    EXPECT_FALSE(context->document().autocommit());
    EXPECT_EQ(context->document().history().savedStates(), states);
    // Mid-touch an undo would put the older level under the touch: it does nothing.
    context->undo();
    EXPECT_EQ(level().info.mode, &match3::LevelMode::Tasks);
    context->removeAutocommitLock();
    EXPECT_TRUE(context->document().autocommit());
    EXPECT_EQ(context->document().history().savedStates(), states + 1);
    // A lock taken and released with no edit in between must not add a state; otherwise the undo
    // below would step back to an identical level.
    context->addAutocommitLock();
    context->removeAutocommitLock();
    EXPECT_EQ(context->document().history().savedStates(), states + 1);
    context->undo();
    EXPECT_EQ(level().info.mode, before);
}

// Counted from the first edit, the second comes at 9000 ms, nothing is written at 9900, and the
// write has happened by 10100. The second edit does not restart the wait; if it did, the write
// would come only after 19000.
TEST_F(ContextTest, TheRecordIsWrittenTenSecondsAfterTheFirstEditOfABurst) {
    context->loadLastLevel();
    const int before = records.writes;
    context->changeLevelLimit(3);
    frame(9000);
    context->changeLevelLimit(4);
    EXPECT_EQ(records.writes, before);
    frame(900);
    EXPECT_EQ(records.writes, before);
    frame(200);
    EXPECT_EQ(records.writes, before + 1);
    EXPECT_FALSE(context->saveRequested());
    // One write covers both edits, so another ten seconds without an edit must not bring a second
    // one.
    frame(10000);
    EXPECT_EQ(records.writes, before + 1);
    // The pre-exit handler is present only while a write is pending; the next test sees a count of
    // 1 right after an edit.
    EXPECT_EQ(kestrel::Application::Instance().preExitCount(), 0u);
}

TEST_F(ContextTest, GoingAwayWritesThePendingRecordAndLeavesNothingRegistered) {
    context->loadLastLevel();
    context->changeLevelLimit(3);
    EXPECT_EQ(kestrel::Application::Instance().preExitCount(), 1u);
    const int before = records.writes;
    // Destroying the context must write the pending record at once, since its timer will no longer
    // do so.
    context.reset();
    EXPECT_EQ(records.writes, before + 1);
    EXPECT_EQ(kestrel::Application::Instance().preExitCount(), 0u);
    // Runs well past the ten seconds. A timer left behind by the destroyed context would fire here
    // and raise the count.
    frame(20000);
    EXPECT_EQ(records.writes, before + 1);
}

TEST_F(ContextTest, SaveAsNamesTheFileByWhatWasChosen) {
    files.addFolder("/w");
    files.addFolder("/w/folder");
    files.addFile("/w/foo", "old");
    struct Case {
        std::string chosen;
        std::string written;
    };
    // A chosen folder gets "level.match3" inside it, and a new name without an extension gets
    // ".match3". A file that already exists is written under exactly the chosen name.
    const Case cases[] = {
        {"/w/folder", "/w/folder/level.match3"}, {"/w/new", "/w/new.match3"}, {"/w/foo", "/w/foo"}};
    for (const Case& c : cases) {
        context->loadEmptyLevel(true);
        // The answer is scripted before saveAs() asks for it. saveAs() returns before the file is
        // written, so frames are run before the disk is checked.
        dialog.answer(c.chosen);
        ASSERT_TRUE(context->saveAs());
        frame();
        frame();
        EXPECT_TRUE(files.has(c.written)) << c.chosen;
        EXPECT_EQ(context->getPath(), c.written);
        EXPECT_EQ(listener->lines.back(), "name '" + c.written + "'");
    }
    // Overwriting "/w/foo" asks nothing here, because the user picked that very file in the
    // dialog. The next test covers the name the context completed itself.
    EXPECT_TRUE(view.prompts.empty());
}

TEST_F(ContextTest, ANameMadeFromTheChoiceIsReplacedOnlyWhenTheUserSaysSo) {
    files.addFolder("/w");
    files.addFile("/w/bar.match3", "kept");
    // "no" has to come first: "yes" replaces the file, after which its text could no longer be
    // compared with "kept".
    for (const std::string answer : {"no", "yes"}) {
        context->loadEmptyLevel(true);
        dialog.answer("/w/bar");
        context->saveAs();
        frame();
        frame();
        ASSERT_EQ(view.prompts.size(), 1u);
        const auto& p = view.prompts[0];
        EXPECT_EQ(p.title, "File exists");
        EXPECT_EQ(p.message, "File '/w/bar.match3' already exists.\nReplace it?");
        EXPECT_EQ(p.yes, "Replace");
        EXPECT_EQ(p.no, "Cancel");
        p.answer(answer);
        // One check for both answers: the old text must still be there after "no" and must be gone
        // after "yes".
        EXPECT_EQ(files.text("/w/bar.match3") == "kept", answer == "no");
        view.prompts.clear();
    }
}

TEST_F(ContextTest, TheFivePromptsWordForWord) {
    files.addFolder("/w");
    files.addFile("/w/junk.match3", "no level at all");
    context->loadLastLevel();
    context->loadLevelFromPath("/w/none.match3");
    context->loadLevelFromPath("/w/junk.match3");
    context->notifyWorkingPathSaveFailed("/w/ro.match3");

    // A saved level, edited, and its file then deleted: the record names a missing file.
    Level saved;
    // The copy is taken before the later edit, so both versions written to the disk below hold the
    // same unedited level.
    saved.copyFrom(level());
    files.addFile("/w/kept.match3", sourceText(saved), 5000);
    context->loadLevelFromPath("/w/kept.match3");
    context->changeLevelLimit(9);
    // Waiting past ten seconds lets the record be written, so that loadLastLevel() finds this
    // working file in it.
    frame(10001);
    // The text is the same as before and only the modification time moves, from 5000 to 99000.
    // That alone must count as an external change.
    files.addFile("/w/kept.match3", sourceText(saved), 99000);
    context->loadLastLevel();
    frame();
    // Another disk, on which the record's file is missing.
    kestrel::platform::MemoryLocalFiles otherDisk;
    // The second context shares the installed records and the view with the first but looks at an
    // empty disk, so the recorded working file is missing there.
    auto second = std::make_unique<match3::Context>(makeFS(otherDisk), match3::Context::Settings{});
    second->view = &view;
    second->loadLastLevel();
    frame();

    const std::vector<std::vector<std::string>> expected = {
        {"Can't open file", "Can't open file '/w/none.match3'"},
        {"Load failed", "Can't load file '/w/junk.match3'"},
        {"Save Failed", "Can't save file '/w/ro.match3'"},
        {"File has changed",
         "Working file '/w/kept.match3' has changed externally.\nDo you want to reload?",
         "Reload (discard changes)", "Keep"},
        {"File is missing", "Working file '/w/kept.match3' is missing.\nKeep editing?",
         "Keep editing", "Discard level"},
    };
    ASSERT_EQ(view.prompts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& p = view.prompts[i];
        std::vector<std::string> got{p.title, p.message};
        // Plain notices are stored with a null answer, so the button labels are compared only for
        // questions.
        if (p.answer) {
            got.push_back(p.yes);
            got.push_back(p.no);
        }
        EXPECT_EQ(got, expected[i]) << i;
    }
    // Copied because the list is cleared next, while the answer is still needed at the end of the
    // test.
    const editor_testing::PromptTranscript::Prompt changed = view.prompts[3];
    // A file that cannot be read or is no level leaves the working level as it was.
    view.prompts.clear();
    const int32_t limit = level().info.limit;
    context->loadLevelFromPath("/w/none.match3");
    context->loadLevelFromPath("/w/junk.match3");
    EXPECT_EQ(view.prompts.size(), 2u);
    EXPECT_EQ(context->getPath(), "/w/kept.match3");
    EXPECT_EQ(level().info.limit, limit);
    // An answer that arrives after another level was opened does nothing.
    const auto reload = changed.answer;
    context->loadEmptyLevel(true);
    context->changeLevelLimit(33);
    reload("yes");
    EXPECT_EQ(level().info.limit, 33);
    second.reset();
}

TEST_F(ContextTest, ColourIdsAreChecked) {
    context->loadEmptyLevel(true);
    match3::GeneratorWeights& weights = level().info.colors().default_generator();
    // Returns the exception's text, or "no error" when nothing was thrown, so a missing check
    // appears as a readable mismatch.
    const auto failure = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(failure([&] { context->editLevelColorEnabled(9, true); }), "unknown colour id 9");
    EXPECT_EQ(failure([&] { context->editGeneratorColorWeight(weights, 7, 5); }),
              "unknown colour id 7");
    // Id 0 is a known colour, colourless, and is refused for its own reason, unlike 7 and 9, which
    // are not known at all.
    EXPECT_EQ(failure([&] { context->editGeneratorColorWeight(weights, 0, 5); }),
              "Can't set weight for colorless color in generator");
    context->editGeneratorColorWeight(weights, 5, 40);
    EXPECT_EQ(weights.getWeightForColor(match3::Color::Red), 40);
    context->editLevelColorEnabled(2, false);
    EXPECT_FALSE(level().info.colors().has(match3::Color::Blue));
}

TEST_F(ContextTest, AScriptFileIsCreatedOnlyWhenItDoesNotExist) {
    files.addFolder("/w");
    files.addFile("/w/kept.lua", "return 1");
    // The first path exists and must keep its text, while the second must be created. Both are
    // then handed to the external program, hence two started entries.
    for (const char* path : {"/w/kept.lua", "/w/made.lua"}) {
        match3::EditorScriptFile* file = match3::EditorScriptFile::Make(
            std::string(path), "x.lua", match3::EditorScriptFile::TYPE_MISSING, nullptr);
        context->editScriptFile(*file);
        file->dispose();
    }
    EXPECT_EQ(files.text("/w/kept.lua"), "return 1");
    EXPECT_TRUE(files.has("/w/made.lua"));
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].back(), "/w/made.lua");
}

TEST_F(ContextTest, LevelBytesAreLoadedAsALevelWithoutAFile) {
    context->loadEmptyLevel(true);
    Level other;
    other.copyFrom(level());
    // The changed limit marks this level, so that finding 41 afterwards proves the bytes replaced
    // the current one.
    other.info.limit = 41;
    match3::LevelWriter writer;
    kestrel::ByteArray bytes;
    writer.saveBinary(other, bytes);
    // Moves back to the first byte, so that loading does not start where writing stopped.
    bytes.setPosition(0);
    listener->take();
    context->loadLevelFromBinary(bytes);
    EXPECT_EQ(level().info.limit, 41);
    EXPECT_EQ(context->getName(), "<unnamed level>");
    // Plain "reload" rather than "reload previous": the listener is told that the level is a new
    // one and not an earlier state of the same one.
    EXPECT_EQ(listener->lines.front(), "reload");
}
