#pragma once
// Runs an external developer script: the program and arguments are started directly, never
// through a shell (the command comes from stored data: DeveloperData::ReloadScriptCommand).
// Every chunk of its standard output is traced as "> $(data)" (sender "run"). The promise
// resolves with true on exit status 0 and rejects with the status otherwise, or with the
// launcher's error when the program cannot start. Developer builds only.

#if defined(GEMVALE_DEVELOPER)

#include <string>
#include <vector>

#include "promise/IPromise.h"

namespace kestrel {

class ScriptRunner {
public:
    static PromisePtr Run(const std::vector<std::string>& argv);
};

}  // namespace kestrel

#endif
