// The developer's replay runner: copying a played match to the clipboard and a test file, and
// playing replays again from the clipboard, a text or a picked file through the scripts'
// "RunReplay", with every failure logged and nothing played.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/Async.h"
#include "data/Base64.h"
#include "data/Zlib.h"
#include "lua/LuaContext.h"
#include "match3/game/screen/MatchRig.h"
#include "match3/game/screen/ReplayTestRunner.h"
#include "match3/replay/GameReplay.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/MemoryClipboard.h"
#include "platform/headless/MemoryLocalFiles.h"
#include "platform/headless/ScriptedFileDialog.h"
#include "promise/Promise.h"
#include "serialize/StoreBinaryArchive.h"
#include "support/LogCapture.h"

#if defined(GEMVALE_DEVELOPER)
#include "config/DeveloperData.h"
#endif

namespace match3::testsupport {
namespace {

using kestrel::LuaState;
using kestrel::platform::MemoryClipboard;
using testing_support::LogCapture;
using Lines = std::vector<std::string>;

// A Lua context whose "RunReplay" notes each call ("seed <n> main" when the replay arrives on
// the main thread) and keeps the last replay in the global "got", with "PlayText" calling
// RunFromString from whatever thread calls it.
class Scripts {
public:
    // Each flag leaves out one thing the hand-over needs: the Lua type that wraps a replay, or the
    // global function that takes it. The table "calls" is made in both cases, so calls() works
    // even where "RunReplay" is missing.
    explicit Scripts(bool registerType = true, bool defineRunReplay = true) {
        lua.openLibs();
        if (registerType)
            lua.registerTypeMetatable(GameReplayObject::ClassName, kestrel::Record{});
        // The runner gets `l`, the state this call came in on, and not the outer `lua`. Inside a
        // coroutine that is the coroutine's own state, which is what the coroutine test depends
        // on. The argument must be a string, as the result of toString is dereferenced unchecked.
        lua.push(kestrel::Value(kestrel::LuaFunction::Make([](LuaState& l) -> int {
            ReplayTestRunner::RunFromString(l, *l.toString(1));
            return 0;
        })));
        lua.setGlobal("PlayText");
        lua.push(kestrel::Value(kestrel::LuaFunction::Make([](LuaState& l) -> int {
            auto object = l.toUserdataObjectAs<GameReplayObject>(1, "GameReplay");
            l.pushString(std::to_string(object->value->seed));
            return 1;
        })));
        lua.setGlobal("SeedOf");
        // The second result of coroutine.running() is true only on the main thread, which gives
        // the " main" or " coroutine" ending. "SeedOf" is looked up when "RunReplay" runs, so the
        // chunk itself only defines things.
        lua.loadString(std::string("calls = {} ") +
                       (defineRunReplay ? "function RunReplay(r) got = r; "
                                          "local _, main = coroutine.running(); "
                                          "calls[#calls + 1] = 'seed ' .. SeedOf(r) .. "
                                          "(main and ' main' or ' coroutine') end"
                                        : ""));
        lua.call(0, 0);
    }
    // The destructor's body runs before the member `lua` is destroyed, so the promises are reset
    // while the Lua context still exists.
    ~Scripts() { kestrel::Promise::ResetForTesting(); }

    void run(const std::string& source) {
        lua.loadString(source);
        lua.call(0, 0);
    }
    // The entries cross from Lua as one string joined with '|', so no entry may contain that
    // character. The count comes separately, because an empty list and a list of one empty entry
    // both join to an empty string.
    Lines calls() {
        const int top = lua.getTop();
        lua.loadString(
            "local out = {} for i, c in ipairs(calls) do out[i] = c end "
            "return #out, table.concat(out, '|')");
        lua.call(0, 2);
        const int count = static_cast<int>(lua.toNumber(-2));
        const std::string joined = *lua.toString(-1);
        lua.setTop(top);
        Lines out;
        size_t from = 0;
        for (int i = 0; i < count; ++i) {
            // The last entry has no bar behind it, so find gives npos and min turns that into the
            // text's end. With "step|seed 11 main" and count 2, the bars are at 4 and 17, giving
            // "step" and "seed 11 main". Afterwards `from` is past the end, but the count has
            // already ended the loop.
            const size_t bar = std::min(joined.find('|', from), joined.size());
            out.push_back(joined.substr(from, bar - from));
            from = bar + 1;
        }
        return out;
    }
    // The replay last handed to "RunReplay".
    std::shared_ptr<GameReplay> got() {
        const int top = lua.getTop();
        lua.getGlobal("got");
        auto object = lua.toUserdataObjectAs<GameReplayObject>(-1, "GameReplay");
        lua.setTop(top);
        // Null when "got" holds no replay object, so callers check before use. The shared pointer
        // lets the replay outlive the stack slot dropped above.
        return object ? object->value : nullptr;
    }

    kestrel::LuaContext lua{"test"};
};

// A replay text with only its seed set.
std::string ReplayText(int32_t seed) {
    GameReplay replay;
    replay.seed = seed;
    return replay.toBase64();
}

// Keeps the captured order and drops other senders, so tests can compare the whole list exactly:
// an extra line from the same sender fails them too.
std::vector<std::string> Texts(const std::vector<testing_support::CapturedLine>& lines,
                               const std::string& sender) {
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.sender == sender)
            out.push_back(line.level + " " + line.text);
    return out;
}

#if defined(GEMVALE_DEVELOPER)

// Frames with the asynchronous queue and the promise processing, as the application's are.
void Pump(kestrel::platform::HeadlessHost& host, int frames = 10) {
    // Whatever the asynchronous queue settles at the end of one frame is seen by the promise
    // processing only in the next. Work that passes through both therefore needs several frames,
    // not one.
    for (int i = 0; i < frames; ++i) {
        host.tick();
        kestrel::Promise::ProcessAll();
        kestrel::Async::Instance().process();
    }
}

std::string Base64Of(const kestrel::ByteArray& bytes) {
    return kestrel::Base64::encode(bytes);
}

// A compressed archive like a replay's, under another tag.
std::string WrongTagText() {
    // Base64 and compression are both sound here, so reading gets as far as the tag and fails
    // there. The archive writes into `buffer` and has to be finalized before the buffer is
    // compressed.
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    store.storeStringID("tag", "LEVL");
    store.storeInt("seed", 3);
    store.finalize();
    return Base64Of(kestrel::Zlib::compress(buffer));
}

// An in-memory disk installed for the test's length.
class Disk {
public:
    // Members are initialized in the order of their declaration, so `files` must stay declared
    // before `previous_`: its address is handed out here. The destructor puts the earlier disk
    // back before `files` goes away.
    Disk() : previous_(kestrel::platform::LocalFiles::install(&files)) {}
    ~Disk() { kestrel::platform::LocalFiles::install(previous_); }

    kestrel::platform::MemoryLocalFiles files;

private:
    kestrel::platform::ILocalFiles* previous_;
};

// Sets a developer flag for the test's length.
class Flag {
public:
    Flag(const char* name, kestrel::Value value) : name_(name) {
        kestrel::DeveloperData::Instance().write(name_, value);
    }
    // The flag ends as null, not as the value it had before, so two of these for the same name
    // must not overlap.
    ~Flag() { kestrel::DeveloperData::Instance().write(name_, kestrel::Value(nullptr)); }

private:
    std::string name_;
};

TEST(ReplayTestRunner, TextsThatDoNotParseAreLoggedAndPlayNothing) {
    // 100 characters is the longest text logged whole; one more is cut to the first 100 and "...".
    // The longer text is also no valid Base64, as 101 leaves a remainder of 1 when divided by 4,
    // while 100 divides evenly and decodes.
    const std::string hundred(100, 'A');
    struct Case {
        const char* name;
        std::string text;
        Lines log;
    } const cases[] = {
        // 100 "A"s are Base64 of 75 zero bytes, which are no zlib stream.
        {"100 characters, logged whole",
         hundred,
         {"info Playing replay string: " + hundred,
          "error Can't parse replay: zlib: unknown compression method at input byte 2"}},
        {"101 characters, cut",
         hundred + "A",
         {"info Playing replay string: " + hundred + "...", "error Not a valid base64 string!"}},
        {"not Base64",
         "no*base64",
         {"info Playing replay string: no*base64", "error Not a valid base64 string!"}},
        {"not compressed",
         Base64Of(kestrel::ByteArray::fromString("plain bytes")),
         {"info Playing replay string: " + Base64Of(kestrel::ByteArray::fromString("plain bytes")),
          "error Can't parse replay: zlib: incorrect header check at input byte 2"}},
        {"wrong tag",
         WrongTagText(),
         {"info Playing replay string: " + WrongTagText(),
          "error Can't parse replay: not_valid_replay: Not a valid replay (missing REPL magic "
          "tag)"}},
        {"empty",
         "",
         {"info Playing replay string: ", "error Can't parse replay: zlib: data is truncated"}},
    };
    // A zlib stream's first two bytes, read as one big-endian number, must divide by 31, and the
    // first byte must name a known method. Zero bytes pass the first check and fail the second.
    // "pl" from "plain bytes" is 0x706C, or 28780, which leaves 12 and fails the first, hence the
    // two different messages.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scripts scripts;
        LogCapture log;
        ReplayTestRunner::RunFromString(scripts.lua, c.text);
        // A replay is handed over from the promise processing and not inside the call, so without
        // this step the empty list of calls below would prove nothing.
        kestrel::Promise::ProcessAll();
        EXPECT_EQ(Texts(log.lines, "game"), c.log);
        EXPECT_EQ(scripts.calls(), Lines{});
    }
}

TEST(ReplayTestRunner, AnEmptyClipboardIsLogged) {
    // The clipboard's text is optional, so having none and having an empty one are different
    // states. Both must end in the same single error.
    for (bool emptyText : {false, true}) {
        SCOPED_TRACE(emptyText ? "empty text" : "no text");
        Scripts scripts;
        MemoryClipboard clipboard;
        if (emptyText)
            clipboard.setText("");
        LogCapture log;
        ReplayTestRunner::RunFromClipboard(scripts.lua, clipboard);
        kestrel::Promise::ProcessAll();
        EXPECT_EQ(Texts(log.lines, "game"), Lines{"error No text in clipboard"});
        EXPECT_EQ(scripts.calls(), Lines{});
    }
}

// Plays the demo level for two moves, copies it, and plays the copy from the clipboard.
TEST(ReplayTestRunner, ACopiedReplayPlaysBackWithItsSeedLevelAndCommands) {
    MatchRig rig(false);
    rig.play(rig.level());
    Disk disk;
    GameField& field = rig.mine->presenter();
    // A move is made only once the field is idle, so each turn waits first. The wait after the
    // loop lets the second move play out before the replay is taken.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
        ASSERT_TRUE(rig.bestMove(field));
    }
    ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
    // The controller's own replay is the standard the copy is measured by. The two checks on it
    // keep the later comparisons from passing on empty data: one command for each move, and a
    // level carried inside the replay.
    GameReplay expected;
    rig.controller.makeSelfContainedReplay(expected);
    ASSERT_EQ(expected.commands.size(), 2u);
    ASSERT_GT(expected.levelData.length(), 0u);

    // Without "GameTestPath" only the clipboard gets it.
    MemoryClipboard clipboard;
    ReplayTestRunner::CopyReplay(rig.controller, clipboard);
    // The frames give a file write the chance to happen, so that the count of zero opened files
    // means something.
    Pump(rig.harness.host());
    ASSERT_TRUE(clipboard.getText().has_value());
    EXPECT_EQ(disk.files.openedTotal(), 0);

    Scripts scripts;
    ReplayTestRunner::RunFromClipboard(scripts.lua, clipboard);
    EXPECT_EQ(scripts.calls(), Lines{}) << "never inside the call";
    kestrel::Promise::ProcessAll();
    // Seed 7 is the one MatchRig::level sets.
    EXPECT_EQ(scripts.calls(), Lines{"seed 7 main"});
    std::shared_ptr<GameReplay> played = scripts.got();
    ASSERT_TRUE(played);
    EXPECT_EQ(played->seed, expected.seed);
    EXPECT_EQ(played->levelData.bytes(), expected.levelData.bytes());
    // Comparing the serialized bytes covers everything serialize writes, the commands included,
    // without comparing field by field.
    kestrel::ByteArray a, b;
    played->serialize(a);
    expected.serialize(b);
    EXPECT_EQ(a.bytes(), b.bytes()) << "the same commands";
    ASSERT_EQ(played->commands.size(), 2u);
}

// The "temp" folder is made when the test folder has none; a file in its way is logged, and the
// clipboard has the copy all the same.
TEST(ReplayTestRunner, WithATestFolderTheCopyIsWrittenUnderTheDateText) {
    MatchRig rig(false);
    rig.harness.host().date().set("Sat Dec 26 04:22:16 GMT+0100 2026");
    rig.play(rig.level());
    // The name is the host's date text with the colons of the time turned into dots, so 04:22:16
    // becomes 04.22.16. Spaces and the plus sign stay.
    const std::string path = "/dev/tests/temp/Sat Dec 26 04.22.16 GMT+0100 2026.test";
    struct Case {
        const char* name;
        bool tempFolder;
        bool fileInTheWay;
        Lines log;
    };
    const Case cases[] = {
        {"with its temp folder", true, false, {}},
        {"without one", false, false, {}},
        {"a file in its place",
         false,
         true,
         {"error Can't save replay to " + path +
          ": exception: cannot create the folder '/dev/tests/temp': '/dev/tests/temp' is a "
          "file"}},
    };
    // One played match serves all the cases, while the disk, the flag, the clipboard and the log
    // are new each time, so no case sees a folder or file left by another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Disk disk;
        disk.files.addFolder("/dev/tests");
        if (c.tempFolder)
            disk.files.addFolder("/dev/tests/temp");
        if (c.fileInTheWay)
            disk.files.addFile("/dev/tests/temp", "not a folder");
        Flag folder("GameTestPath", kestrel::Value("/dev/tests"));
        MemoryClipboard clipboard;
        LogCapture log;
        ReplayTestRunner::CopyReplay(rig.controller, clipboard);
        Pump(rig.harness.host());
        EXPECT_EQ(Texts(log.lines, "game"), c.log);
        ASSERT_TRUE(clipboard.getText().has_value());
        // With a file where the folder should be, there is no copy on disk to look at; the
        // clipboard was already checked above.
        if (c.fileInTheWay)
            continue;
        ASSERT_TRUE(disk.files.has(path));
        // The clipboard holds Base64 text and the file the bytes it decodes to, so the two are
        // compared after decoding.
        EXPECT_EQ(disk.files.text(path), kestrel::Base64::decode(*clipboard.getText()).toString());
    }
}

TEST(ReplayTestRunner, ARefusingClipboardIsLogged) {
    MatchRig rig(false);
    rig.play(rig.level());
    MemoryClipboard clipboard;
    clipboard.refuseWrites("no owner");
    LogCapture log;
    ReplayTestRunner::CopyReplay(rig.controller, clipboard);
    // No frames are run before this check: the error has to be in the log by the time CopyReplay
    // returns.
    EXPECT_EQ(Texts(log.lines, "game"),
              Lines{"error Can't copy replay: cannot set the clipboard's text: no owner"});
}

// Called inside a coroutine's step, the replay reaches "RunReplay" on the main thread after
// that step; two calls in a row arrive in call order.
TEST(ReplayTestRunner, ACallFromACoroutineIsHandedOverLaterOnTheMainThread) {
    Scripts scripts;
    scripts.lua.push(kestrel::Value(ReplayText(11)));
    scripts.lua.setGlobal("first");
    scripts.lua.push(kestrel::Value(ReplayText(12)));
    scripts.lua.setGlobal("second");
    // "co" is a global, so the second chunk can find the suspended coroutine and it is not
    // collected in between.
    scripts.run(
        "co = coroutine.create(function() PlayText(first) PlayText(second) "
        "calls[#calls + 1] = 'step' coroutine.yield() calls[#calls + 1] = 'next step' end) "
        "assert(coroutine.resume(co))");
    EXPECT_EQ(scripts.calls(), Lines{"step"});
    // The coroutine is suspended at its yield while both replays are delivered. Resuming it
    // afterwards shows that the hand-over left it able to go on.
    kestrel::Promise::ProcessAll();
    EXPECT_EQ(scripts.calls(), (Lines{"step", "seed 11 main", "seed 12 main"}));
    scripts.run("assert(coroutine.resume(co))");
    EXPECT_EQ(scripts.calls(), (Lines{"step", "seed 11 main", "seed 12 main", "next step"}));
}

TEST(ReplayTestRunner, AHandOverThatCannotCallIsLogged) {
    struct Case {
        const char* name;
        bool registerType;
        bool defineRunReplay;
        std::string sender;
        std::string text;
    } const cases[] = {
        {"no RunReplay", true, false, "lua",
         "Lua error in run replay:\nlua_run: attempt to call a nil value"},
        {"no Lua type", false, true, "game",
         "Can't run replay: the Lua type match3::GameReplay is not registered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scripts scripts(c.registerType, c.defineRunReplay);
        LogCapture log;
        ReplayTestRunner::RunFromString(scripts.lua, ReplayText(5));
        kestrel::Promise::ProcessAll();
        // One error, from the protected call or the runner.
        const auto errors = log.at("error");
        // Errors from every sender are counted here, so a failure reported by both the protected
        // call and the runner would not pass.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].sender, c.sender);
        // Only the beginning is compared, which leaves room for further text after the message.
        EXPECT_EQ(errors[0].text.substr(0, c.text.size()), c.text);
        EXPECT_EQ(scripts.calls(), Lines{});
    }
}

TEST(ReplayTestRunner, APickedTestFileIsReadAndPlayed) {
    struct Case {
        const char* name;
        std::optional<std::string> pick;
        Lines calls;
        Lines log;
    } const cases[] = {
        {"a replay", "/dev/tests/good.test", {"seed 9 main"}, {}},
        {"cancelled", std::nullopt, {}, {}},
        {"unreadable", "/dev/tests/missing.test", {}, {}},
        {"not a replay",
         "/dev/tests/bad.test",
         {},
         {"error Can't parse replay: zlib: incorrect header check at input byte 2"}},
    };
    // No value for the pick means the person closed the dialog. An empty expected log means no
    // line from "game"; lines from other senders are not compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kestrel::platform::HeadlessHost host;
        Disk disk;
        // A test file holds the decoded bytes, the same form CopyReplay writes, and not the Base64
        // text. The bad file's first two letters, "no", are 0x6E6F, or 28271, which leaves 30 when
        // divided by 31, so the zlib header check refuses it.
        disk.files.addFile("/dev/tests/good.test", kestrel::Base64::decode(ReplayText(9)).bytes());
        disk.files.addFile("/dev/tests/bad.test", std::string("not a replay"));
        // The same flag that says where copies are written also sets the folder the dialog opens
        // in, as the request below shows.
        Flag folder("GameTestPath", kestrel::Value("/dev/tests"));
        Scripts scripts;
        kestrel::platform::ScriptedFileDialog dialog;
        dialog.answer(c.pick);
        LogCapture log;
        ReplayTestRunner::SelectRun(scripts.lua, &dialog);
        Pump(host);
        ASSERT_EQ(dialog.requests().size(), 1u);
        const kestrel::platform::FileOpenRequest& request = dialog.requests()[0];
        EXPECT_EQ(request.title, "Select test");
        EXPECT_EQ(request.filterDescription, "Test file");
        EXPECT_EQ(request.pattern, "*.test");
        EXPECT_EQ(request.folder, "/dev/tests");
        EXPECT_EQ(scripts.calls(), c.calls);
        EXPECT_EQ(Texts(log.lines, "game"), c.log);
    }
}

TEST(ReplayTestRunner, ADialogThatCannotOpenIsLogged) {
    kestrel::platform::HeadlessHost host;
    Scripts scripts;
    kestrel::platform::ScriptedFileDialog failing;
    failing.fail("zenity ended with status 255");
    kestrel::platform::ScriptedFileDialog unscripted;
    struct Case {
        const char* name;
        kestrel::platform::IFileOpenDialog* dialog;
        std::string text;
    } const cases[] = {
        {"no dialog", nullptr, "error Can't select a test: this host has no file dialog"},
        {"failed", &failing, "error Can't select a test: zenity ended with status 255"},
        {"refused", &unscripted,
         "error Can't select a test: the file dialog 'Select test' has no scripted answer"},
    };
    // The log is captured anew for each dialog, so each must give exactly its own line. The
    // scripts are shared, and the one check after the loop covers all three.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ReplayTestRunner::SelectRun(scripts.lua, c.dialog);
        Pump(host, 3);
        EXPECT_EQ(Texts(log.lines, "game"), Lines{c.text});
    }
    EXPECT_EQ(scripts.calls(), Lines{});
}

#else

// The entry points can still be called in a release build, but each only logs one warning under
// its own name. The clipboard and the dialog are both given something usable, so that doing
// nothing is told apart from having nothing to work on.
TEST(ReplayTestRunner, ReleaseBuildsHaveNoneOfTheEntries) {
    Scripts scripts;
    MatchRig rig(false);
    rig.play(rig.level());
    MemoryClipboard clipboard;
    clipboard.setText(ReplayText(4));
    kestrel::platform::ScriptedFileDialog dialog;
    dialog.answer("/dev/tests/good.test");
    LogCapture log;
    ReplayTestRunner::CopyReplay(rig.controller, clipboard);
    ReplayTestRunner::RunFromClipboard(scripts.lua, clipboard);
    ReplayTestRunner::RunFromString(scripts.lua, ReplayText(4));
    ReplayTestRunner::SelectRun(scripts.lua, &dialog);
    kestrel::Promise::ProcessAll();
    EXPECT_EQ(Texts(log.lines, "game"),
              (Lines{"warning copyReplay: developer build only",
                     "warning RunReplayFromClipboard: developer build only",
                     "warning RunReplayFromString: developer build only",
                     "warning RunReplayFromFile: developer build only"}));
    EXPECT_EQ(clipboard.getText(), ReplayText(4));
    // The one write is the test's own setText above, so CopyReplay wrote nothing, not even the
    // same text again.
    EXPECT_EQ(clipboard.writeCount(), 1);
    EXPECT_TRUE(dialog.requests().empty());
    EXPECT_EQ(scripts.calls(), Lines{});
}

#endif

}  // namespace
}  // namespace match3::testsupport
