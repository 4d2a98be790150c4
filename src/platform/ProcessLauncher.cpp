#include "platform/ProcessLauncher.h"

#include "error/Error.h"

#if defined(GEMVALE_DEVELOPER) && !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;
#endif

namespace kestrel::platform {

int ProcessLauncher::Run(const std::vector<std::string>& argv) {
#if defined(GEMVALE_DEVELOPER) && !defined(__EMSCRIPTEN__)
    if (argv.empty() || argv[0].empty())
        throw Error("no program to run");
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, args.data(), environ);
    if (rc != 0)
        throw Error("cannot start '" + argv[0] + "': " + std::strerror(rc));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            throw Error("cannot wait for '" + argv[0] + "': " + std::strerror(errno));
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
#else
    throw Error("running '" + (argv.empty() ? std::string() : argv[0]) +
                "': process launching exists only in developer builds");
#endif
}

}  // namespace kestrel::platform
