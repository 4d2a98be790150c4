/*
 * Runs level compilations as a queue of asynchronous tasks. compile only queues a task; a pass
 * scheduled on the async loop drops finished tasks and starts waiting ones. A started task loads
 * and parses its file, resolves and orders its scripts if it names a main one, and writes the
 * level. Every outcome goes through succeed or fail, which set completed_, schedule another pass
 * to refill the freed place and then call back; steps that resume later check completed_ first,
 * since the task may have been cancelled meanwhile.
 */
#include "match3/level/compiler/LevelCompiler.h"

#ifdef GEMVALE_DEVELOPER

#include <set>

#include "async/Async.h"
#include "log/DebugFormat.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelWriter.h"
#include "match3/level/ScriptChunk.h"
#include "utils/StringUtils.h"
#include "vfs/file/LoadFile.h"

namespace match3 {

using kestrel::Value;

LevelCompiler::LevelCompiler(std::string levelsRoot, std::shared_ptr<ScriptCompiler> scripts)
    : root_(std::move(levelsRoot)), scripts_(std::move(scripts)) {}

std::string LevelCompiler::resolvePath(const std::string& path) const {
    // Only a leading slash makes a path absolute.
    if (!path.empty() && path[0] == '/')
        return path;
    return kestrel::StringUtils::JoinWith(root_, "/", path);
}

std::shared_ptr<LevelCompileTask> LevelCompiler::compile(
    const std::string& path, std::shared_ptr<ILevelCompileCallback> callback) {
    auto task = std::make_shared<LevelCompileTask>(weak_from_this(), std::move(callback),
                                                   resolvePath(path));
    queue_.push_back(task);
    schedulePass();
    return task;
}

void LevelCompiler::schedulePass() {
    // Several requests before the next pass share that one pass.
    if (passScheduled_)
        return;
    passScheduled_ = true;
    // The weak pointer lets the compiler be destroyed while a pass is pending; the pass then does
    // nothing.
    std::weak_ptr<LevelCompiler> weak = weak_from_this();
    kestrel::Async::Instance().register_once([weak] {
        if (auto self = weak.lock())
            self->pass();
    });
}

void LevelCompiler::pass() {
    // Cleared first, so that a task completing during this pass can schedule the next one.
    passScheduled_ = false;
    for (size_t i = 0; i < running_.size();) {
        if (running_[i]->isCompleted()) {
            // The last task fills the gap, so i stays put to examine it next: with A finished, [A,
            // B, C] becomes [C, B]. The order of running_ carries no meaning.
            running_[i] = running_.back();
            running_.pop_back();
        } else {
            ++i;
        }
    }
    while (!queue_.empty() && running_.size() < MaxCompetitiveTasks) {
        auto task = queue_.front();
        queue_.pop_front();
        // A task cancelled while waiting has already called back and must not take up a running
        // place.
        if (task->isCompleted())
            continue;
        running_.push_back(task);
        task->start();
    }
}

LevelCompileTask::LevelCompileTask(std::weak_ptr<LevelCompiler> compiler,
                                   std::shared_ptr<ILevelCompileCallback> callback,
                                   std::string path)
    : compiler_(std::move(compiler)), callback_(std::move(callback)), path_(std::move(path)) {}

// Defined here because the header only declares Level, and destroying level_ needs the full type.
LevelCompileTask::~LevelCompileTask() = default;

void LevelCompileTask::cancel() {
    fail("User canceled");
}

void LevelCompileTask::start() {
    // The handlers hold the task, so it outlives the load even if nobody else keeps it.
    auto self = shared_from_this();
    kestrel::LoadFile::RunWithPromise(path_)->then(
        [self](const Value& bytes) {
            if (self->completed_)
                return Value();
            self->level_ = std::make_unique<Level>();
            try {
                LevelGenericParser::Instance().parseData(*self->level_, *bytes.asBytes());
            } catch (const std::exception& e) {
                self->fail(std::string("Can't parse level file: ") + e.what());
                return Value();
            }
            const std::optional<std::string>& main = self->level_->script.main;
            // Without a main script publish is skipped, so the script chunks stored in the level
            // file are written back as parsed.
            if (!main || main->empty()) {
                self->write();
                return Value();
            }
            std::shared_ptr<ScriptNodeDependency> dep;
            try {
                dep = ScriptNodeDependency::Parse(self->path_, *main);
            } catch (const std::exception& e) {
                self->fail(e.what());
                return Value();
            }
            self->compileScripts(dep);
            return Value();
        },
        [self](const Value& reason) {
            std::string code, text = kestrel::DebugFormat::Format(reason);
            if (reason.isRecord()) {
                if (const auto* c = reason.asRecord()->find("code"))
                    code = kestrel::DebugFormat::Format(*c);
                if (const auto* e = reason.asRecord()->find("error"))
                    text = kestrel::DebugFormat::Format(*e);
            }
            self->fail("Can't read level file: " + text + " (" + code + ")");
            return Value();
        });
}

void LevelCompileTask::compileScripts(const std::shared_ptr<ScriptNodeDependency>& main) {
    // The task refers to its compiler weakly because the compiler's lists own the task; it may
    // therefore be gone once the file has loaded.
    auto compiler = compiler_.lock();
    if (!compiler) {
        fail("the level compiler is gone");
        return;
    }
    auto self = shared_from_this();
    // The compiler, and with it the scripts found, lives until the scripts are ordered.
    compiler->getScriptCompiler().resolveAll(main)->then([self, compiler, main](const Value&) {
        if (self->completed_)
            return Value();
        try {
            self->publish(main);
        } catch (const std::exception& e) {
            self->fail(e.what());
            return Value();
        }
        self->write();
        return Value();
    });
}

// Walks the script graph depth first with its own stack and emits a script once its dependencies
// are done. If main uses a and b, and a uses b, the chunks come out as b, a, main. A script on the
// stack is still being walked, so meeting it again is a cycle; meeting a published one is plain
// sharing.
void LevelCompileTask::publish(const std::shared_ptr<ScriptNodeDependency>& main) {
    std::vector<ScriptChunk*> chunks;
    std::vector<std::string> names{"main script"};
    std::set<const ScriptNode*> published;
    std::set<const ScriptNode*> onStack;
    struct Frame {
        const ScriptNode* node;
        size_t next;
    };
    std::vector<Frame> frames;
    auto join = [&names] {
        std::string out;
        for (const auto& n : names)
            out += (out.empty() ? "" : ">") + n;
        return out;
    };
    auto enter = [&](const std::shared_ptr<ScriptNodeDependency>& dep) {
        // Reported before the checks below, so each use of a faulty script gets its own line
        // showing the path that led to it.
        if (!dep->error.empty())
            diagnostics_.push_back(join() + " (" + dep->getReadableName() + ")" + dep->error);
        const std::shared_ptr<ScriptNode> held = dep->node.lock();
        const ScriptNode* node = held.get();
        if (!node || published.count(node))
            return;
        if (onStack.count(node)) {
            std::string chain;
            for (const auto& n : names)
                chain += n + " > ";
            // The level has not been given these chunks yet, so they are disposed of here before
            // the error leaves.
            for (ScriptChunk* c : chunks)
                c->dispose();
            throw kestrel::Error("Script use cycle: " + chain + node->getReadableName());
        }
        onStack.insert(node);
        names.push_back(node->getReadableName());
        frames.push_back({node, 0});
    };
    enter(main);
    while (!frames.empty()) {
        Frame& f = frames.back();
        if (f.next < f.node->dependencies.size()) {
            // The dependency is copied and next advanced before enter, which may grow frames and
            // leave f dangling.
            const auto dep = f.node->dependencies[f.next++];
            enter(dep);
            continue;
        }
        const ScriptNode* node = f.node;
        frames.pop_back();
        names.pop_back();
        onStack.erase(node);
        published.insert(node);
        ScriptChunk* chunk =
            ScriptChunk::Make(node->global ? ScriptChunk::TYPE_GLOBAL : ScriptChunk::TYPE_LOCAL,
                              node->getReadableName());
        chunk->copyData(node->sourceCode);
        chunks.push_back(chunk);
    }
    // The old chunks go only after the whole walk succeeded; a cycle leaves the level's script as
    // it was.
    level_->script.clearChunks();
    for (ScriptChunk* c : chunks)
        level_->script.addChunk(c);
}

void LevelCompileTask::write() {
    kestrel::ByteArray bytes;
    try {
        LevelWriter::Instance().saveBinary(*level_, bytes);
    } catch (const std::exception& e) {
        fail(std::string("Can't write level file: ") + e.what());
        return;
    }
    // Outside the try, so an error thrown by the callback is not reported as a failed write.
    succeed(bytes);
}

void LevelCompileTask::succeed(const kestrel::ByteArray& bytes) {
    if (completed_)
        return;
    // Completing first makes a cancel from inside the callback do nothing. Moving the callback out
    // releases it with this call, even if the task lives on.
    complete();
    auto callback = std::move(callback_);
    if (callback)
        callback->onCompilationSucceeded(*this, bytes, diagnostics_);
}

void LevelCompileTask::fail(const std::string& reason) {
    if (completed_)
        return;
    complete();
    auto callback = std::move(callback_);
    if (callback)
        callback->onCompilationFailed(*this, reason, diagnostics_);
}

void LevelCompileTask::complete() {
    completed_ = true;
    // Without this pass, waiting tasks would stay queued until the next compile call.
    if (auto compiler = compiler_.lock())
        compiler->schedulePass();
}

}  // namespace match3

#endif
