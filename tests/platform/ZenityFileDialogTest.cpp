// The desktop's file dialog over a fake launcher: the arguments zenity gets and the answers
// read from its output and exit status. No dialog is ever shown.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/headless/HeadlessHost.h"
#include "platform/posix/ZenityFileDialog.h"

namespace kestrel::platform {
namespace {

// Each option is a single element of the list, so spaces and shell characters stay inside it:
// "Pick; rm -rf /" is just the text of a title. The vectors are compared whole, so the order of
// the options counts too.
TEST(ZenityFileDialog, Arguments) {
    struct Case {
        const char* name;
        // Filled by position: title, filter name, pattern, folder, then the save flag and a file.
        // A folder gets a closing slash unless it has one, so "/home/dev/tests" becomes
        // "/home/dev/tests/". A given file takes the place of the folder in --filename, and empty
        // fields yield no option.
        FileOpenRequest request;
        std::vector<std::string> argv;
    } const cases[] = {
        {"full",
         {"Select test", "Test file", "*.test", "/home/dev/tests"},
         {"zenity", "--file-selection", "--title=Select test", "--file-filter=Test file | *.test",
          "--filename=/home/dev/tests/"}},
        {"save form at a file",
         {"Save Level", "", "", "/home/dev/", true, "/home/dev/a.match3"},
         {"zenity", "--file-selection", "--title=Save Level", "--save", "--confirm-overwrite",
          "--filename=/home/dev/a.match3"}},
        {"folder with its slash",
         {"Select test", "Test file", "*.test", "/home/dev/"},
         {"zenity", "--file-selection", "--title=Select test", "--file-filter=Test file | *.test",
          "--filename=/home/dev/"}},
        {"no folder, no filter",
         {"Pick; rm -rf /", "", "", ""},
         {"zenity", "--file-selection", "--title=Pick; rm -rf /"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZenityFileDialog::Arguments(c.request), c.argv);
    }
}

// Status 0 must come with exactly one line, whose newline is dropped while spaces inside the path
// are kept. Status 1 is a cancelled dialog, and the other statuses listed here become an error
// that names the number.
TEST(ZenityFileDialog, Answers) {
    struct Case {
        const char* name;
        CapturedOutput captured;
        std::optional<std::string> path;
        // Cancelling gives neither a path nor an error, so both fields are needed to tell it from
        // a failure.
        std::string error;
    } const cases[] = {
        {"chosen", {0, "/home/dev/tests/a b.test\n", false}, "/home/dev/tests/a b.test", ""},
        {"chosen without newline", {0, "/x.test", false}, "/x.test", ""},
        {"cancelled", {1, "", false}, std::nullopt, ""},
        {"failed", {255, "", false}, std::nullopt, "zenity ended with status 255"},
        {"killed", {137, "", false}, std::nullopt, "zenity ended with status 137"},
        {"nothing printed", {0, "\n", false}, std::nullopt, "zenity's answer is not one path"},
        {"two lines", {0, "/a\n/b\n", false}, std::nullopt, "zenity's answer is not one path"},
        {"too long",
         {0, std::string(ZenityFileDialog::MaxAnswer, 'a'), true},
         std::nullopt,
         "zenity's answer is longer than 16384 bytes"},
    };
    // The last case has status 0 but is marked as truncated: a path cut at the bound could name a
    // different file, so it is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileDialogResult r = ZenityFileDialog::Answer(c.captured);
        EXPECT_EQ(r.path, c.path);
        EXPECT_EQ(r.error, c.error);
    }
}

// The launcher gets the arguments and the bound; its report becomes the answer.
TEST(ZenityFileDialog, OpensThroughTheLauncher) {
    HeadlessHost host;
    std::vector<std::string> launched;
    size_t bound = 0;
    // Holds the dialog's completion callback, so the test decides when the program "ends".
    std::function<void(const CapturedOutput&)> finish;
    ZenityFileDialog dialog([&](const std::vector<std::string>& argv, size_t maxOutput,
                                std::function<void(const CapturedOutput&)> done) {
        launched = argv;
        bound = maxOutput;
        finish = std::move(done);
        // No process runs, so the handle is null and the dialog has to manage without one.
        return std::shared_ptr<RunningProcess>();
    });
    std::vector<FileDialogResult> answers;
    dialog.open({"Select test", "Test file", "*.test", "/t"},
                [&](const FileDialogResult& r) { answers.push_back(r); });
    EXPECT_EQ(launched,
              (std::vector<std::string>{"zenity", "--file-selection", "--title=Select test",
                                        "--file-filter=Test file | *.test", "--filename=/t/"}));
    EXPECT_EQ(bound, ZenityFileDialog::MaxAnswer);
    // Opening only launches the program; no answer may arrive before the launcher reports.
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(finish);
    // Plays a successful end. The answer is delivered inside this call, with no host tick in
    // between, so it can be checked at once.
    finish({0, "/t/x.test\n", false});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].path, std::optional<std::string>("/t/x.test"));
}

}  // namespace
}  // namespace kestrel::platform
