/*
 * Turns what the context reports into text and keeps it, so that tests can compare whole sequences
 * of calls as strings. The context calls the listener, which describes each argument through
 * DescribeChangeArg and adds a line, or it calls the view, which stores the prompt with its answer
 * callback. The fixture installs its records before it builds the context and removes them after
 * the context is gone, because the context may still write while it is being destroyed.
 */
#pragma once
// The editor context's test rig: a listener and a view that write one line per call, the
// desktop file system over a memory disk with a scripted dialog, records in memory (writes
// counted) and the headless host's fake clock and timers.

#include <memory>
#include <string>
#include <vector>

#include "match3/editor/context/Context.h"
#include "match3/editor/fs/EditorDesktopFS.h"
#include "match3/level/CellTag.h"
#include "match3/level/LevelMode.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/generator/SpecialGenerator.h"
#include "match3/level/padlock/Padlock.h"
#include "platform/headless/MemoryLocalFiles.h"
#include "platform/headless/ScriptedFileDialog.h"
#include "promise/PromiseTestFixture.h"
#include "support/MemoryRecords.h"

namespace editor_testing {

// Declared up here because the listener below calls it before its definition.
std::string DescribeChangeArg(const match3::ChangeArg& arg);

struct ContextTranscript : match3::IContextListener {
    std::vector<std::string> lines;

    void onLevelReload(match3::Level&, bool fromPreviousState) override {
        lines.push_back(fromPreviousState ? "reload previous" : "reload");
    }
    // Builds the event type followed by its arguments, separated by spaces, as in "wave.move [Wave
    // 1] 0 99". Arguments are described during the call because an object being removed may not
    // live beyond it.
    void onChanged(const std::string& type, const match3::ChangeArgs& args) override {
        std::string line = type;
        for (const auto& a : args)
            line += " " + DescribeChangeArg(a);
        lines.push_back(line);
    }
    // Errors leave no line, nor do the starts of colour weight and snail edits below, so a test
    // cannot detect them through take().
    void onContextError(const std::string&, const std::string&, const std::string&) override {}
    void onStartEditGenerator(match3::Generator&) override { lines.push_back("edit generator"); }
    void onStartEditColorWeight(match3::CellColorWeight*, int32_t, int32_t, match3::Cell&,
                                int32_t) override {}
    void onStartEditSnailData(match3::ChipDataContainer&, int32_t, int32_t, match3::Cell&,
                              int32_t) override {}
    // Joins the lines with " | " and empties the list, so two events read "a | b". An empty result
    // means that nothing was recorded since the last call.
    std::string take() {
        std::string out;
        for (const auto& l : lines)
            out += (out.empty() ? "" : " | ") + l;
        lines.clear();
        return out;
    }
};

// Stores each prompt and answers none. A test replies by calling the stored answer with "yes" or
// "no", at once or much later.
struct PromptTranscript : match3::IContextView {
    struct Prompt {
        std::string title, message, yes, no;
        Answer answer;
    };
    std::vector<Prompt> prompts;

    void promptOk(const std::string& title, const std::string& message) override {
        // The null answer marks a notice without a choice.
        prompts.push_back({title, message, "", "", nullptr});
    }
    void promptYesNo(const std::string& title, const std::string& message, const std::string& yes,
                     const std::string& no, Answer answer) override {
        prompts.push_back({title, message, yes, no, std::move(answer)});
    }
};

struct CountingRecords : kestrel::testsupport::MemoryRecords {
    int writes = 0;
    // Counts the write and then passes it on, so the records can still be read back.
    void write(std::string_view name, std::string_view path, const Entries& entries) override {
        ++writes;
        MemoryRecords::write(name, path, entries);
    }
};

class ContextTest : public promise_testing::PromiseTest {
protected:
    ContextTest() {
        // Must come before the context is built, so that its reads and writes go to these records.
        // The previous ones are kept to be put back later.
        previousRecords_ = kestrel::platform::LocalRecords::install(&records);
        context = std::make_unique<match3::Context>(makeFS(files), match3::Context::Settings{});
        context->view = &view;
        context->addListener(listener);
    }
    ~ContextTest() override {
        // The context goes first: its destruction can write a pending record, which must still
        // reach this fixture's records.
        context.reset();
        kestrel::platform::LocalRecords::install(previousRecords_);
    }
    // Looks the level up on each call, so a load or an undo in between is followed. It
    // dereferences without a check and needs a loaded level.
    match3::Level& level() { return *context->currentLevel(); }
    // The desktop file system over the disk; programs it would start are only noted.
    std::unique_ptr<match3::EditorDesktopFS> makeFS(kestrel::platform::MemoryLocalFiles& disk) {
        return std::make_unique<match3::EditorDesktopFS>(
            disk, &dialog,
            [this](const std::vector<std::string>& args) { started.push_back(args); });
    }

    CountingRecords records;
    kestrel::platform::MemoryLocalFiles files;
    kestrel::platform::ScriptedFileDialog dialog;
    std::shared_ptr<ContextTranscript> listener = std::make_shared<ContextTranscript>();
    PromptTranscript view;
    std::vector<std::vector<std::string>> started;
    std::unique_ptr<match3::Context> context;

private:
    kestrel::platform::LocalRecords* previousRecords_ = nullptr;
};

// Picks the overload for the alternative held by the argument. A pointer type added to ChangeArg
// needs its own overload: without one it would still compile, convert to bool and print "true" or
// "false".
inline std::string DescribeChangeArg(const match3::ChangeArg& arg) {
    struct Describe {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t n) const { return std::to_string(n); }
        std::string operator()(const std::string& s) const { return "'" + s + "'"; }
        std::string operator()(match3::LevelInfo*) const { return "info"; }
        std::string operator()(match3::LevelColors*) const { return "colors"; }
        // The mode is checked for null. The overloads that read a name or a type need a live
        // object, while those returning a fixed word accept null.
        std::string operator()(const match3::LevelMode* m) const {
            return m ? std::string(m->id) : "no mode";
        }
        std::string operator()(match3::SpecialGenerator* g) const {
            return "special " + std::string(g->type().id);
        }
        std::string operator()(match3::Wave* w) const { return "[" + w->name + "]"; }
        // A zone without a name is written as "[]".
        std::string operator()(match3::Zone* z) const { return "[" + z->name.value_or("") + "]"; }
        std::string operator()(match3::CellTag* t) const {
            return "[" + t->name.value_or("") + "]";
        }
        std::string operator()(match3::Padlock*) const { return "padlock"; }
        std::string operator()(match3::GeneratorWeights*) const { return "weights"; }
        std::string operator()(match3::Generator*) const { return "generator"; }
        std::string operator()(match3::ChipData*) const { return "data"; }
        std::string operator()(match3::Cell*) const { return "cell"; }
    };
    return std::visit(Describe{}, arg);
}

}  // namespace editor_testing
