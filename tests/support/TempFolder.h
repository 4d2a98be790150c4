#pragma once
// A new, empty folder under the system's temporary folder, made atomically so that test
// processes running side by side never share one. A name from the process id is not enough:
// the web build's runtime gives every process the same id. Nor is mkdtemp's own choice there:
// its names come from a millisecond clock, so processes started in the same millisecond try
// the same names and one of them runs out of tries; a tag from the system's random source
// sets every process's names apart.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace kestrel::testsupport {

inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(std::random_device()()));
    std::string pattern =
        (std::filesystem::temp_directory_path() / (prefix + "-" + tag + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder from '" + pattern + "'");
    return pattern;
}

}  // namespace kestrel::testsupport
