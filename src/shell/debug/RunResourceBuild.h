#pragma once
// Runs the project's resource build: the interpreter that "config/env.json" of the project
// folder (the developer flag "project") names as "PYTHON_BIN" ("python3" when absent; a bare
// name looked up on PATH or an absolute path, never a shell command) with the arguments: the
// native path of "build/client.py" in the project, "adl", "--resources", "--package". Its
// input is closed at the start; its error output is logged at error level and its output at
// trace level, line by line (StreamProxy). The promise resolves with 0 on exit status 0 and
// rejects with the status otherwise; a missing "project" flag, a "config/env.json" that is
// missing or does not read, a "PYTHON_BIN" of another form and a program that cannot start
// reject with a text naming the cause. Developer builds only.

#if defined(GEMVALE_DEVELOPER)

#include <string>
#include <vector>

#include "data/Value.h"
#include "promise/IPromise.h"

namespace kestrel {

class RunResourceBuild {
public:
    static constexpr const char* DefaultInterpreter = "python3";

    static PromisePtr Run();
    // The command for a project folder and the bytes of its "config/env.json"; raises Error
    // naming the file or the entry when they do not serve.
    static std::vector<std::string> Command(const std::string& project, const std::string& envJson);
};

}  // namespace kestrel

#endif
