/*
 * Builds the command line from the project's config/env.json, starts it as a process and reports
 * its end through a promise. Run() reads the file and hands its text to Command(), which checks it
 * and raises an Error on bad content. The process events then feed two StreamProxy objects and
 * settle the promise at exit.
 */
#include "shell/debug/RunResourceBuild.h"

#if defined(GEMVALE_DEVELOPER)

#include <memory>

#include "config/DeveloperData.h"
#include "error/Error.h"
#include "log/DebugFormat.h"
#include "platform/LocalFiles.h"
#include "platform/ProcessLauncher.h"
#include "promise/Promise.h"
#include "serialize/JsonParser.h"
#include "shell/debug/StreamProxy.h"
#include "utils/ByteArray.h"
#include "vfs/file/LoadFile.h"

namespace kestrel {

std::vector<std::string> RunResourceBuild::Command(const std::string& project,
                                                   const std::string& envJson) {
    const std::string file = platform::LocalFiles::Join(project, "config/env.json");
    Value env;
    try {
        // The parser's error is raised again with the path in front, so the message tells which
        // file to correct.
        env = JsonParser::parse(envJson);
    } catch (const std::exception& e) {
        throw Error(file + " does not read as JSON: " + e.what());
    }
    if (!env.isRecord())
        throw Error(file + " is not a JSON object");
    std::string interpreter = DefaultInterpreter;
    // A null entry counts as absent and keeps the default; an empty string or another type is an
    // error.
    if (const Value* bin = env.asRecord()->find("PYTHON_BIN"); bin && !bin->isNull()) {
        if (!bin->isString() || bin->asString().empty())
            throw Error("PYTHON_BIN of " + file + " must be a program name or an absolute path");
        interpreter = bin->asString();
        // "python3" has no slash and passes as a bare name, "/usr/bin/python3" passes as absolute,
        // and "bin/python3" is refused because it would depend on the working directory.
        const bool bare = interpreter.find('/') == std::string::npos;
        if (!bare && interpreter[0] != '/')
            throw Error("PYTHON_BIN of " + file +
                        " must be a program name or an absolute path, not " + interpreter);
    }
    return {interpreter, platform::LocalFiles::Join(project, "build/client.py"), "adl",
            "--resources", "--package"};
}

PromisePtr RunResourceBuild::Run() {
    const std::optional<std::string> project = DeveloperData::ProjectPath();
    // An unset or empty flag gives a rejected promise rather than an exception, like the failures
    // that come later.
    if (!project || project->empty())
        return Promise::Reject(Value(std::string("'project' variable not set")));
    const std::string projectPath = *project;
    return LoadFile::RunWithPromise(platform::LocalFiles::Join(projectPath, "config/env.json"))
        ->then(
            [projectPath](const Value& bytes) {
                const std::vector<std::string> argv =
                    Command(projectPath, bytes.asBytes()->toString());
                // Settled by onExit, long after this callback has returned; returning it makes the
                // outer promise wait for the exit.
                PromisePtr result = Promise::Create();
                // Shared by the event callbacks, which keep the proxies and their partial lines
                // alive after this function returns.
                auto errors = std::make_shared<StreamProxy>(LogLevel::ERROR);
                auto output = std::make_shared<StreamProxy>(LogLevel::TRACE);
                platform::ProcessEvents events;
                events.onOutput = [output](const std::string& chunk) { output->onData(chunk); };
                events.onError = [errors](const std::string& chunk) { errors->onData(chunk); };
                // Each stream closes separately, and its proxy then logs a last line that had no
                // newline.
                events.onClose = [output, errors](bool errorStream) {
                    (errorStream ? errors : output)->onClose();
                };
                events.onExit = [result](int status) {
                    if (status == 0)
                        result->resolve(Value(0));
                    else
                        result->reject(Value(status));
                };
                // An exception from here leaves the callback and rejects the outer promise; the
                // inner one is then never returned.
                platform::ProcessLauncher::Start(argv, std::move(events));
                return Value(result);
            },
            [projectPath](const Value& reason) -> Value {
                // As the second argument of the same then(), this handles a failed read alone:
                // errors raised by Command() or the launcher do not get the "cannot read" prefix.
                throw Error("cannot read " +
                            platform::LocalFiles::Join(projectPath, "config/env.json") + ": " +
                            DebugFormat::Format(reason));
            });
}

}  // namespace kestrel

#endif
