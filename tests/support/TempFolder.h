#pragma once
// A new, empty folder under the system's temporary folder, made atomically so that test
// processes running side by side never share one. A name from the process id is not enough:
// the web build's runtime gives every process the same id.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace kestrel::testsupport {

inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder from '" + pattern + "'");
    return pattern;
}

}  // namespace kestrel::testsupport
