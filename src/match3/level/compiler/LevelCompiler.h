#pragma once
// Developer builds only: turns a level source file of the project folder, with the Lua
// scripts it names, into the bytes the game plays. The level is read and parsed; when it
// names a main script, its stored script chunks are replaced by the main script and every
// script it uses, transitively, each once and after all the scripts it uses (the main script
// last); the level is then written in the compressed binary encoding.
//
// A script found nowhere leaves a diagnostic line and no chunk; the compilation still
// succeeds. Scripts that use each other in a cycle fail the compilation with "Script use
// cycle: " and the chain ("main script > a.lua > b.lua > a.lua"). At most MaxCompetitiveTasks
// compilations run at once; the others wait in order.
#ifdef GEMVALE_DEVELOPER

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "match3/level/compiler/ScriptCompiler.h"
#include "utils/ByteArray.h"

namespace match3 {

class LevelCompileTask;
class Level;

class ILevelCompileCallback {
public:
    virtual ~ILevelCompileCallback() = default;
    virtual void onCompilationSucceeded(LevelCompileTask& task, const kestrel::ByteArray& bytes,
                                        const std::vector<std::string>& diagnostics) = 0;
    virtual void onCompilationFailed(LevelCompileTask& task, const std::string& reason,
                                     const std::vector<std::string>& diagnostics) = 0;
};

class LevelCompiler : public std::enable_shared_from_this<LevelCompiler> {
public:
    static constexpr size_t MaxCompetitiveTasks = 16;

    LevelCompiler(std::string levelsRoot, std::shared_ptr<ScriptCompiler> scripts);

    // Queues the compilation of the level file at path (relative to the levels folder, or
    // absolute); the callback is called exactly once, later.
    std::shared_ptr<LevelCompileTask> compile(const std::string& path,
                                              std::shared_ptr<ILevelCompileCallback> callback);
    std::string resolvePath(const std::string& path) const;
    ScriptCompiler& getScriptCompiler() { return *scripts_; }

    size_t runningCount() const { return running_.size(); }

private:
    friend class LevelCompileTask;
    void schedulePass();
    void pass();

    std::string root_;
    std::shared_ptr<ScriptCompiler> scripts_;
    std::deque<std::shared_ptr<LevelCompileTask>> queue_;
    std::vector<std::shared_ptr<LevelCompileTask>> running_;
    bool passScheduled_ = false;
};

class LevelCompileTask : public std::enable_shared_from_this<LevelCompileTask> {
public:
    LevelCompileTask(std::weak_ptr<LevelCompiler> compiler,
                     std::shared_ptr<ILevelCompileCallback> callback, std::string path);
    ~LevelCompileTask();

    const std::string& getPath() const { return path_; }
    bool isCompleted() const { return completed_; }
    const std::vector<std::string>& getDiagnostics() const { return diagnostics_; }
    // Fails the task with "User canceled" unless it has completed.
    void cancel();

private:
    friend class LevelCompiler;
    void start();
    void compileScripts(const std::shared_ptr<ScriptNodeDependency>& main);
    // The script chunks in use order, or a raised error naming a cycle.
    void publish(const std::shared_ptr<ScriptNodeDependency>& main);
    void write();
    void succeed(const kestrel::ByteArray& bytes);
    void fail(const std::string& reason);
    void complete();

    std::weak_ptr<LevelCompiler> compiler_;
    std::shared_ptr<ILevelCompileCallback> callback_;
    std::string path_;
    bool completed_ = false;
    std::unique_ptr<Level> level_;
    std::vector<std::string> diagnostics_;
};

}  // namespace match3

#endif
