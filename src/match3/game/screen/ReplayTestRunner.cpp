/*
 * Copies a match out as Base64 text and test-file bytes, and plays such copies again through the
 * scripts. The clipboard entry passes its text to the string entry, the file entry goes through
 * runSingle and parseFile, and both ways end in runReplay. That appends to one process-wide queue,
 * which a single scheduled promise drains, and handOver then makes the Lua call. Without
 * GEMVALE_DEVELOPER the same entries shrink to a logged warning.
 */
#include "match3/game/screen/ReplayTestRunner.h"

#include <exception>
#include <functional>
#include <vector>

#include "log/Logger.h"
#include "utils/Utf16.h"

#if defined(GEMVALE_DEVELOPER)
#include "config/DeveloperData.h"
#include "data/Base64.h"
#include "error/Error.h"
#include "error/KestrelError.h"
#include "log/DebugFormat.h"
#include "lua/LuaContext.h"
#include "match3/game/screen/GameScreenController.h"
#include "match3/replay/GameReplay.h"
#include "platform/Desktop.h"
#include "platform/FileDialog.h"
#include "platform/Platform.h"
#include "promise/Promise.h"
#include "utils/ByteArray.h"
#include "vfs/file/LoadFile.h"
#include "vfs/file/SaveFile.h"
#endif

namespace match3 {

using kestrel::Log;
using kestrel::Record;

namespace {

#if defined(GEMVALE_DEVELOPER)
// The framework's coded errors with their code; any other by its message.
std::string ErrorText(const std::exception& e) {
    // The pointer form of the cast yields null for other exceptions instead of throwing, so they
    // fall through to what().
    if (const auto* error = dynamic_cast<const kestrel::KestrelError*>(&e))
        return error->toString();
    return e.what();
}

void LogFailure(const char* tmpl, const std::exception& e) {
    // The template has to contain $(error), the one field this record fills.
    Log.error(ReplayTestRunner::LogSender, tmpl, Record{{"error", ErrorText(e)}});
}

// Logs a copy that did not reach its test file (the clipboard has it all the same).
class TestFileSaveListener final : public kestrel::ISaveFileListener {
public:
    explicit TestFileSaveListener(std::string path) : path_(std::move(path)) {}
    void onCompleted(const std::string&) override {}
    void onError(const std::string& code, const kestrel::Value& error) override {
        Log.error(
            ReplayTestRunner::LogSender, "Can't save replay to $(path): $(error)",
            Record{{"path", path_}, {"error", code + ": " + kestrel::DebugFormat::Format(error)}});
    }
    void onSuccess() override {}

private:
    // Kept here because onError is told a code and a value, not which file failed.
    std::string path_;
};

// Gathers the file's bytes for the runner; a failed read ends without a word.
class TestFileListener final : public kestrel::ILoadFileListener {
public:
    explicit TestFileListener(std::function<void(const kestrel::ByteArray&)> ready)
        : ready_(std::move(ready)) {}
    void onCompleted(const std::string&) override {}
    void onError(const std::string&, const kestrel::Value&) override {}
    void onDataReady(const kestrel::ByteArray& bytes) override { ready_(bytes); }

private:
    // Holds whatever the callback captured; runSingle captures the runner itself, so the listener
    // keeps that runner alive while the file loads.
    std::function<void(const kestrel::ByteArray&)> ready_;
};
// Owns both parts, so a runner that nobody else holds still exists when the drain reaches it.
struct HandOver {
    std::shared_ptr<ReplayTestRunner> runner;
    std::shared_ptr<GameReplay> replay;
};

// Hand-overs waiting for the next promise processing, in call order.
std::vector<HandOver>& HandOvers() {
    static std::vector<HandOver> queue;
    return queue;
}

// The promise whose executor drains the queue; expired once it has run (or was dropped).
std::weak_ptr<kestrel::Promise>& ScheduledDrain() {
    // Held weakly so that a drain dropped before it ran expires by itself, and the next runReplay
    // schedules a new one instead of waiting for it.
    static std::weak_ptr<kestrel::Promise> drain;
    return drain;
}
#else
// For the entries scripts can reach, the text is the script-side name, such as "RunReplayFromFile"
// for SelectRun, so a log line leads back to the script call.
void DeveloperOnly(const char* entry) {
    Log.warning(ReplayTestRunner::LogSender, "$(entry): developer build only",
                Record{{"entry", entry}});
}
#endif

}  // namespace

std::string ReplayTestRunner::TestFilePath(const std::string& folder, const std::string& dateText) {
    std::string stamp = dateText;
    // A time of 03:04:05 becomes 03.04.05, since Windows allows no colon in a file name. Only the
    // stamp is changed, so a drive letter in the folder keeps its colon.
    for (char& c : stamp)
        if (c == ':')
            c = '.';
    return folder + "/temp/" + stamp + ".test";
}

std::string ReplayTestRunner::LoggedText(std::string_view text) {
    // The limit counts UTF-16 units, not bytes: 60 two-byte letters are 120 bytes but 60 units and
    // stay whole, while 101 ASCII letters come out as the first 100 and "...".
    const std::u16string units = kestrel::Utf16::FromUtf8(text);
    if (units.size() <= LoggedTextLength)
        return std::string(text);
    return kestrel::Utf16::ToUtf8(std::u16string_view(units).substr(0, LoggedTextLength)) + "...";
}

std::shared_ptr<ReplayTestRunner> ReplayTestRunner::Make(kestrel::LuaState& lua) {
    // A runner must be owned by a shared_ptr, because runSingle and runReplay call
    // shared_from_this, which throws on an object that has no such owner.
    return std::make_shared<ReplayTestRunner>(Key(), lua);
}

#if defined(GEMVALE_DEVELOPER)

void ReplayTestRunner::CopyReplay(const GameScreenController& controller,
                                  kestrel::platform::IClipboard& clipboard) {
    GameReplay replay;
    controller.makeSelfContainedReplay(replay);
    kestrel::ByteArray bytes;
    replay.serialize(bytes);
    const std::string folder = kestrel::DeveloperData::GetStringOrDefault(TestPathFlag, "");
    if (!folder.empty()) {
        std::string path = TestFilePath(folder, kestrel::platform::Platform::date().now());
        // The listener takes its own copy of the path first, because the next line moves the
        // string away.
        auto listener = std::make_shared<TestFileSaveListener>(path);
        kestrel::SaveFile::Run(std::move(path), bytes, std::move(listener));
    }
    // Tried on its own after the save was requested, so a clipboard that refuses the text does not
    // stop the file copy.
    try {
        clipboard.setText(kestrel::Base64::encode(bytes));
    } catch (const std::exception& e) {
        LogFailure("Can't copy replay: $(error)", e);
    }
}

void ReplayTestRunner::RunFromClipboard(kestrel::LuaState& lua,
                                        kestrel::platform::IClipboard& clipboard) {
    const std::optional<std::string> text = clipboard.getText();
    if (!text || text->empty()) {
        Log.error(LogSender, "No text in clipboard");
        return;
    }
    RunFromString(lua, *text);
}

void ReplayTestRunner::RunFromString(kestrel::LuaState& lua, std::string_view text) {
    Log.info(LogSender, "Playing replay string: $(replay)", Record{{"replay", LoggedText(text)}});
    kestrel::ByteArray bytes;
    // Decoding and parsing have separate try blocks, so the log tells text that is not Base64 from
    // bytes that decode but hold no replay.
    try {
        bytes = kestrel::Base64::decode(text);
    } catch (const kestrel::Error&) {
        Log.error(LogSender, "Not a valid base64 string!");
        return;
    }
    std::shared_ptr<GameReplay> replay;
    try {
        replay = GameReplay::Parse(bytes);
    } catch (const std::exception& e) {
        LogFailure("Can't parse replay: $(error)", e);
        return;
    }
    // The temporary runner outlives this statement because runReplay stores a shared pointer to it
    // in the queue.
    Make(lua)->runReplay(std::move(replay));
}

void ReplayTestRunner::SelectRun(kestrel::LuaState& lua,
                                 kestrel::platform::IFileOpenDialog* dialog) {
    if (!dialog) {
        Log.error(LogSender, "Can't select a test: this host has no file dialog");
        return;
    }
    kestrel::platform::FileOpenRequest request;
    request.title = DialogTitle;
    request.filterDescription = FilterDescription;
    request.pattern = FilterPattern;
    request.folder = kestrel::DeveloperData::GetStringOrDefault(TestPathFlag, "");
    kestrel::LuaContext& context = lua.getMainThread();
    // The dialog may answer after this function has returned. The callback therefore carries the
    // main context with its token and tests the token before use, as the reference dangles once
    // the context is gone.
    std::weak_ptr<bool> alive = context.aliveToken();
    try {
        dialog->open(request, [&context, alive](const kestrel::platform::FileDialogResult& r) {
            if (!r.error.empty()) {
                Log.error(LogSender, "Can't select a test: $(error)", Record{{"error", r.error}});
                return;
            }
            if (r.path && !alive.expired())
                Make(context)->runSingle(*r.path);
        });
    } catch (const std::exception& e) {
        LogFailure("Can't select a test: $(error)", e);
    }
}

// Taking the main thread here leaves no tie to a calling coroutine, which Lua may collect before
// the promise runs. context_ must stay declared before alive_, whose initialiser reads it.
ReplayTestRunner::ReplayTestRunner(Key, kestrel::LuaState& lua)
    : context_(lua.getMainThread()), alive_(context_.aliveToken()) {}

void ReplayTestRunner::runSingle(const std::string& path) {
    path_ = path;
    // The lambda's shared pointer keeps the runner alive until the loader lets go of the listener;
    // the caller need not hold it.
    std::shared_ptr<ReplayTestRunner> self = shared_from_this();
    kestrel::LoadFile::Run(path, std::make_shared<TestFileListener>(
                                     [self](const kestrel::ByteArray& b) { self->parseFile(b); }));
}

void ReplayTestRunner::parseFile(const kestrel::ByteArray& bytes) {
    // The loader hands the bytes over as const, so Parse is given a local copy.
    kestrel::ByteArray copy = bytes;
    std::shared_ptr<GameReplay> replay;
    try {
        replay = GameReplay::Parse(copy);
    } catch (const std::exception& e) {
        LogFailure("Can't parse replay: $(error)", e);
        return;
    }
    runReplay(std::move(replay));
}

void ReplayTestRunner::runReplay(std::shared_ptr<GameReplay> replay) {
    std::vector<HandOver>& queue = HandOvers();
    // Queued before the check below, so a drain that is already pending picks this replay up too.
    // Three calls in a row make three entries and one promise.
    queue.push_back({shared_from_this(), std::move(replay)});
    // The promise stacks run last in first out; one drain of this queue keeps call order.
    if (!ScheduledDrain().expired())
        return;
    kestrel::PromisePtr drain =
        kestrel::Promise::Create([](const std::shared_ptr<kestrel::IPromiseResolver>& r) {
            // A hand-over made from a hand-over waits for a drain of its own.
            ScheduledDrain().reset();
            // The swap empties the shared queue before any script runs. A script that starts
            // another replay then appends to the fresh queue and cannot invalidate the loop over
            // `due`.
            std::vector<HandOver> due;
            due.swap(HandOvers());
            for (HandOver& h : due)
                h.runner->handOver(h.replay);
            r->resolve(kestrel::Value(nullptr));
        });
    ScheduledDrain() = drain;
}

void ReplayTestRunner::handOver(const std::shared_ptr<GameReplay>& replay) {
    // The token is tested first, because disposed() may be called only on a context that still
    // exists.
    if (alive_.expired() || context_.disposed())
        return;
    // Checked before anything is pushed, so this return leaves the Lua stack as it was.
    if (!context_.findTypeRecordByClass(GameReplayObject::ClassName)) {
        Log.error(LogSender, "Can't run replay: the Lua type $(type) is not registered",
                  Record{{"type", GameReplayObject::ClassName}});
        return;
    }
    const int top = context_.getTop();
    try {
        context_.getGlobal("RunReplay");
        context_.pushObject(std::make_shared<GameReplayObject>(replay));
        // One argument, the replay object, and no results.
        context_.pcall(1, 0, CallContext);
    } catch (const std::exception& e) {
        // Only Lua errors are the protected call's; the queue goes on after any other.
        LogFailure("Can't run replay: $(error)", e);
    }
    // Restores the stack on both paths, including an exception that left the function or its
    // argument pushed.
    context_.setTop(top);
}

#else

// The context and token members exist only in developer builds, so nothing is initialised here.
ReplayTestRunner::ReplayTestRunner(Key, kestrel::LuaState&) {}

void ReplayTestRunner::CopyReplay(const GameScreenController&, kestrel::platform::IClipboard&) {
    DeveloperOnly("copyReplay");
}

void ReplayTestRunner::RunFromClipboard(kestrel::LuaState&, kestrel::platform::IClipboard&) {
    DeveloperOnly("RunReplayFromClipboard");
}

void ReplayTestRunner::RunFromString(kestrel::LuaState&, std::string_view) {
    DeveloperOnly("RunReplayFromString");
}

void ReplayTestRunner::SelectRun(kestrel::LuaState&, kestrel::platform::IFileOpenDialog*) {
    DeveloperOnly("RunReplayFromFile");
}

void ReplayTestRunner::runSingle(const std::string&) {
    DeveloperOnly("runSingle");
}

void ReplayTestRunner::runReplay(std::shared_ptr<GameReplay>) {
    DeveloperOnly("runReplay");
}

#endif

}  // namespace match3
