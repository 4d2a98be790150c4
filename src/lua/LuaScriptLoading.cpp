/*
 * Bytes come from the virtual file system through callback objects that keep themselves alive
 * until the read ends. A pack's bytes go through the pack reader into the registry, and its
 * preload list is then required one module per green-thread step, with promises carrying the
 * outcome from stage to stage. A single script is loaded onto a coroutine of its own instead and
 * scheduled. The context may be disposed while a read or a preload is under way, so each path
 * tests that it still lives before it touches Lua.
 */
#include "lua/LuaScriptLoading.h"

#include "vfs/ResourceDecoder.h"

#include "async/GreenThread.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaScriptPack.h"

namespace kestrel {
namespace {

// Turns the file system's callbacks into one call of done_: the first outcome wins and settle
// drops the later ones.
class FileReadCallback : public IVFSReadFileCallback {
public:
    explicit FileReadCallback(std::function<void(bool, const Value&)> done)
        : done_(std::move(done)) {}
    // A reference to itself, since readFile gets the callback only as a plain reference.
    // onReadFileEnd breaks the cycle.
    std::shared_ptr<FileReadCallback> self;

    void onReadFileBegin(IVFSReadFileOperation&) override {}
    void onReadFileNotFound(IVFSReadFileOperation&) override { settle(false, Value("not_found")); }
    void onReadFileCanceled(IVFSReadFileOperation&) override { settle(false, Value("cancel")); }
    void onReadFileError(IVFSReadFileOperation&, const KestrelError& error) override {
        settle(false, Value::error(error));
    }
    void onReadFileReady(IVFSReadFileOperation&, const ByteArray& data) override {
        auto copy = std::make_shared<ByteArray>(data.bytes());
        copy->setPosition(0);
        settle(true, Value(copy));
    }
    void onReadFileEnd(IVFSReadFileOperation&) override {
        // Takes effect only when no earlier callback settled the read; after data or an error,
        // done_ is already empty.
        settle(false, Value("unknown reason"));
        // The last reference may go here. Held in a local, it destroys the object when the method
        // ends and not in the middle of it.
        std::shared_ptr<FileReadCallback> keep = std::move(self);
    }

private:
    void settle(bool ok, const Value& v) {
        if (!done_)
            return;
        // done_ is emptied before the call, so a callback that arrives while done runs finds
        // nothing left to call. The explicit nullptr matters because a moved-from std::function
        // has no specified state.
        auto done = std::move(done_);
        done_ = nullptr;
        done(ok, v);
    }
    std::function<void(bool, const Value&)> done_;
};

void ReadFile(IVirtualFileSystem& vfs, const Path& path,
              std::function<void(bool, const Value&)> done) {
    auto callback = std::make_shared<FileReadCallback>(std::move(done));
    callback->self = callback;
    // A read that finishes inside readFile clears self before that call returns; this second
    // reference keeps the callback alive until then.
    std::shared_ptr<FileReadCallback> keep = callback;
    vfs.readFile(path, *callback);
}

// Each run handles at most one list entry: YIELD asks for another step, FINISH ends the thread
// once the promise is settled.
class PreloadStep : public IRunnable {
public:
    PreloadStep(ValueArray list, LuaContext& context, PromisePtr promise)
        : list_(std::move(list)),
          context_(&context),
          alive_(context.aliveToken()),
          promise_(std::move(promise)) {}

    int run() override {
        // context_ is a plain pointer and the context can go between two steps, so the token is
        // tested before anything else.
        if (alive_.expired()) {
            promise_->reject(Value("the Lua context was disposed"));
            return GreenThread::FINISH;
        }
        // Two good names take three steps, the third of which resolves; an empty list resolves on
        // the first.
        if (next_ >= list_.size()) {
            promise_->resolve(Value(true));
            return GreenThread::FINISH;
        }
        // next_ already points past the entry when the error text is built, so positions there
        // count from 1: a bad entry at index 0 is reported as entry 1.
        const Value& name = list_[next_++];
        if (!name.isString()) {
            promise_->reject(Value::error(
                Error("preload list entry " + std::to_string(next_) + " is not a module name")));
            return GreenThread::FINISH;
        }
        const std::string& module = name.asString();
        if (module == "main" || module == "startup" || module == "custom")
            return GreenThread::YIELD;
        // The main state's stack is shared with other users, so it goes back to this height after
        // a success and after a failure alike.
        int top = context_->getTop();
        try {
            context_->require(module, 0);
        } catch (const std::exception&) {
            context_->setTop(top);
            promise_->reject(Value(std::current_exception()));
            return GreenThread::FINISH;
        }
        context_->setTop(top);
        return GreenThread::YIELD;
    }

private:
    ValueArray list_;
    size_t next_ = 0;
    LuaContext* context_;
    std::weak_ptr<bool> alive_;
    PromisePtr promise_;
};

}  // namespace

// An exception raised while the path is parsed or the read is started becomes a rejection, so
// callers have one place to handle failures.
PromisePtr LuaFileRead::Run(IVirtualFileSystem& vfs, const std::string& path) {
    PromisePtr promise = Promise::Create();
    try {
        ReadFile(vfs, Path::FromString(path), [promise](bool ok, const Value& v) {
            if (ok)
                promise->resolve(v);
            else
                promise->reject(v);
        });
    } catch (const std::exception&) {
        promise->reject(Value(std::current_exception()));
    }
    return promise;
}

PromisePtr LuaScriptPreloader::Preload(const ValueArray& list, LuaState& lua) {
    PromisePtr promise = Promise::Create();
    // The step gets its own copy of the list, so the caller's list need not outlive this call.
    GreenThread::Start(std::make_shared<PreloadStep>(list, lua.getMainThread(), promise));
    return promise;
}

std::shared_ptr<LuaScriptPackLoader> LuaScriptPackLoader::Start(
    IVirtualFileSystem& vfs, std::shared_ptr<LuaScriptRegistry> registry, LuaState& lua,
    const std::string& path) {
    std::shared_ptr<LuaScriptPackLoader> loader(new LuaScriptPackLoader());
    loader->registry_ = std::move(registry);
    loader->lua_ = &lua.getMainThread();
    loader->contextAlive_ = lua.getContext().aliveToken();
    // Counts the work still open, here the one read. Each way through onBytes or the rejection
    // handler must end in exactly one finish, or completed_ never settles.
    loader->pending_ = 1;
    // Both handlers capture the loader, so it stays alive for the read even when the caller drops
    // the returned pointer.
    LuaFileRead::Run(vfs, path)->then(
        [loader](const Value& bytes) {
            loader->onBytes(bytes);
            return Value();
        },
        [loader](const Value& reason) {
            loader->fail("Failed to load script bundle: " + DebugFormat::Format(reason));
            loader->finish();
            return Value();
        });
    return loader;
}

// Only records and logs the text. The outcome is settled in finish, which has to be called after
// it.
void LuaScriptPackLoader::fail(const std::string& text) {
    failures_.emplace_back(text);
    Log.error(Sender, "$(msg)", Record{{"msg", text}});
}

void LuaScriptPackLoader::finish() {
    if (--pending_ > 0)
        return;
    if (failures_.empty())
        completed_->resolve(Value(true));
    else
        completed_->reject(Value(failures_));
}

void LuaScriptPackLoader::onBytes(const Value& bytes) {
    LuaScriptPack::Result result;
    try {
        result = LuaScriptPack::Read(*bytes.asBytes(), [this](const LuaScriptPack::Script& script) {
            // A leading "@" tells Lua that the chunk name is a file name, so messages and
            // tracebacks show the script's path.
            registry_->put(LuaScriptRegistry::ModuleName(script.path), "@" + script.path,
                           script.chunk);
        });
    } catch (const std::exception&) {
        fail("Failed to parse bundle: " + DebugFormat::Format(Value(std::current_exception())));
        finish();
        return;
    }
    if (!result.unknownChunk.empty())
        Log.warning("LuaScriptPackLoader", "Unknown chunk ID: $(id)",
                    Record{{"id", result.unknownChunk}});
    // Without a preload list the load ends here. The same way out serves a disposed context, whose
    // lua_ pointer must not be used any more.
    if (!result.preload || contextAlive_.expired()) {
        finish();
        return;
    }
    std::shared_ptr<LuaScriptPackLoader> self = shared_from_this();
    // From here on the handlers own the final finish, so onBytes returns without calling it.
    LuaScriptPreloader::Preload(*result.preload, *lua_)
        ->then(
            [self](const Value&) {
                self->finish();
                return Value();
            },
            [self](const Value& reason) {
                self->fail("Failed to parse bundle: " + DebugFormat::Format(reason));
                self->finish();
                return Value();
            });
}

namespace {

// Carries one script from its read to the first resume of its coroutine. done is set by the first
// outcome, and later callbacks then report nothing.
class RunScriptRead : public IVFSReadFileCallback {
public:
    std::shared_ptr<RunScriptRead> self;
    std::shared_ptr<LuaState> thread;
    std::string path;
    LuaRunScript::Success onSuccess;
    LuaRunScript::Failure onError;
    bool done = false;

    void onReadFileBegin(IVFSReadFileOperation&) override {}
    void onReadFileEnd(IVFSReadFileOperation&) override {
        std::shared_ptr<RunScriptRead> keep = std::move(self);
    }
    void onReadFileNotFound(IVFSReadFileOperation&) override {
        fail("no_file", Value("File '" + path + "' not found"));
    }
    void onReadFileCanceled(IVFSReadFileOperation&) override {
        fail("user_canceled", Value("Operation canceled by user"));
    }
    void onReadFileError(IVFSReadFileOperation&, const KestrelError& error) override {
        fail(error.code(), Value::error(error));
    }
    void onReadFileReady(IVFSReadFileOperation&, const ByteArray& data) override {
        if (done)
            return;
        done = true;
        if (!thread->isValid()) {  // the context was disposed while the file was read
            onError("lua_run", Value("terminated"));
            return;
        }
        try {
            // Every script file passes the resource decoder before it is loaded.
            ByteArray bytes = data;
            const ByteArray& decoded = ResourceDecoder::Decode(bytes);
            // Leaves the compiled chunk on the coroutine's stack, where the resume scheduled below
            // finds it and starts it without arguments.
            thread->loadNamedBuffer("@" + path, decoded.data(), decoded.length());
        } catch (const LuaError& e) {
            thread->disposeThread();
            onError(e.getWhat(), Value(std::string(e.what())));
            return;
        }
        // The completion callbacks run after this object may be gone, so they capture copies of
        // the two functions and not this.
        auto success = onSuccess;
        auto failure = onError;
        thread->setCompletionCallback([success](LuaState& t) { success(t); },
                                      [failure](LuaState&, const LuaError& e) {
                                          failure(e.getWhat(), Value(std::string(e.what())));
                                      });
        thread->scheduleResume(0);
    }

private:
    // The coroutine was made before the read began; with no script to run it is disposed before
    // the caller hears of the failure.
    void fail(const std::string& what, const Value& why) {
        if (done)
            return;
        done = true;
        thread->disposeThread();
        onError(what, why);
    }
};

}  // namespace

void LuaRunScript::FromFile(LuaContext& context, IVirtualFileSystem& vfs, const Path& path,
                            Success onSuccess, Failure onError) {
    auto read = std::make_shared<RunScriptRead>();
    read->path = path.asNormalizedString();
    // The new coroutine is also left on the context's stack; the pop below takes it off again, and
    // read->thread holds the handle from then on.
    read->thread = context.newThread(read->path);
    context.pop();
    read->onSuccess = std::move(onSuccess);
    read->onError = std::move(onError);
    read->self = read;
    std::shared_ptr<RunScriptRead> keep = read;
    vfs.readFile(path, *read);
}

}  // namespace kestrel
