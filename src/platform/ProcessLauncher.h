#pragma once
// Runs a program with its arguments and waits for its exit status. The program is started
// directly, never through a shell, so no argument is ever read as shell syntax. Process
// launching is a developer power: release builds (and the web build) refuse it.

#include <string>
#include <vector>

namespace kestrel::platform {

struct ProcessLauncher {
    // The exit status (128 + signal number for a program ended by a signal); raises
    // kestrel::Error when the program cannot be started or launching is not built.
    static int Run(const std::vector<std::string>& argv);
};

}  // namespace kestrel::platform
