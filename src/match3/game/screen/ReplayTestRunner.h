#pragma once
// Developer tooling for reproducing a match exactly. copyReplay puts a self-contained replay of
// the player's field on the clipboard as Base64 text and, when the developer flag
// "GameTestPath" names a folder, writes its bytes to a test file in that folder's "temp"
// subfolder. The other entries play a replay again from the clipboard, from a text or from a
// test file picked in the file dialog: each parses it (through GameReplay's reader only) and a
// runner of its own hands it to the scripts' global function "RunReplay" on a later pass of
// the promise processing, on the main Lua thread. Every failure is logged on the channel
// "game"; nothing is raised.
//
// Developer builds only: in a release build each entry logs that it is a developer entry and
// does nothing else.
//
// The Lua type of the replay ("match3::GameReplay", a GameReplayObject) is registered when
// "core.game.model" loads; in a context where it has not, the hand-over logs that and calls
// nothing. The scripts reach these entries through "core.game.match3" (the controller's
// "copyReplay" and the functions "RunReplayFromClipboard", "RunReplayFromString" and
// "RunReplayFromFile"), which hands them the clipboard and file dialog it was given.

#include <memory>
#include <string>
#include <string_view>

#include "data/Value.h"
#include "match3/game/lua/LuaMatchValues.h"

namespace kestrel {
class LuaContext;
class LuaState;
namespace platform {
class IClipboard;
class IFileOpenDialog;
}  // namespace platform
}  // namespace kestrel

namespace match3 {

class GameReplay;
class GameScreenController;

class ReplayTestRunner final : public std::enable_shared_from_this<ReplayTestRunner> {
    class Key {
        friend class ReplayTestRunner;
        Key() = default;
    };

public:
    static constexpr const char* LogSender = "game";
    static constexpr const char* TestPathFlag = "GameTestPath";
    // A logged replay text longer than this (in UTF-16 code units) is cut and ends in "...".
    static constexpr size_t LoggedTextLength = 100;
    static constexpr const char* DialogTitle = "Select test";
    static constexpr const char* FilterDescription = "Test file";
    static constexpr const char* FilterPattern = "*.test";
    static constexpr const char* CallContext = "run replay";

    // The controller's self-contained replay as Base64 text on the clipboard, and its bytes in
    // the folder of "GameTestPath" + "/temp/" + the local date text (every ":" made ".") +
    // ".test" when the flag is set (the save makes a missing folder). A write that fails is
    // logged as "Can't save replay to $(path): $(error)", a clipboard that refuses the text as
    // "Can't copy replay: $(error)".
    static void CopyReplay(const GameScreenController& controller,
                           kestrel::platform::IClipboard& clipboard);
    // The clipboard's text as RunFromString plays it; "No text in clipboard" when it holds none.
    static void RunFromClipboard(kestrel::LuaState& lua, kestrel::platform::IClipboard& clipboard);
    // Logs the text (cut), then decodes and parses it and hands the replay on; "Not a valid
    // base64 string!" or "Can't parse replay: $(error)" end it.
    static void RunFromString(kestrel::LuaState& lua, std::string_view text);
    // Asks the dialog (null: the host has none, which is logged) for a test file in the test
    // folder; a picked file is read and played by a new runner, a cancelled dialog does
    // nothing.
    static void SelectRun(kestrel::LuaState& lua, kestrel::platform::IFileOpenDialog* dialog);

    // The test file's path for a copy made at the date text.
    static std::string TestFilePath(const std::string& folder, const std::string& dateText);
    // The text as logged: whole up to LoggedTextLength code units, else cut and "...".
    static std::string LoggedText(std::string_view text);

    // A runner on the main thread of the state's context (whichever thread the state is).
    static std::shared_ptr<ReplayTestRunner> Make(kestrel::LuaState& lua);
    ReplayTestRunner(Key, kestrel::LuaState& lua);

    // Reads the file; its replay is handed on. A file that cannot be read is dropped
    // silently; one that does not parse logs "Can't parse replay: $(error)".
    void runSingle(const std::string& path);
    // Schedules the hand-over to "RunReplay" on the promise processing.
    void runReplay(std::shared_ptr<GameReplay> replay);

#if defined(GEMVALE_DEVELOPER)
private:
    void handOver(const std::shared_ptr<GameReplay>& replay);
    void parseFile(const kestrel::ByteArray& bytes);

    kestrel::LuaContext& context_;
    // Expires with the context: a hand-over after that calls nothing.
    std::weak_ptr<bool> alive_;
    std::string path_;
#endif
};

}  // namespace match3
