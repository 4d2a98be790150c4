#pragma once
// The path texts of the editor's desktop file system, worked out from the texts alone
// (POSIX form: "/" between segments; "." is the working folder). A refused path is empty or
// holds a NUL byte.

#include <optional>
#include <string>
#include <string_view>

namespace match3 {

class EditorPaths {
public:
    static bool IsRefused(std::string_view path);
    // "." and ".." segments applied, repeated and trailing slashes dropped; ".." above a root
    // stays at the root, ".." above the working folder is kept.
    static std::string Normalize(std::string_view path);
    // The folder that holds the path: a root is its own parent, a single relative segment
    // lies in the working folder, and the working folder is its own parent.
    static std::string Parent(std::string_view path);
    // The name taken relative to the folder (an absolute name stands for itself).
    static std::string Resolve(std::string_view dir, std::string_view name);
    // The path from the folder to the path, with ".." where it is not below the folder; none
    // when one is absolute and the other not, or the folder climbs above the working folder.
    static std::optional<std::string> Relative(std::string_view path, std::string_view relativeTo);
    // Whether the path lies inside the folder (or is the folder).
    static bool IsInside(std::string_view path, std::string_view folder);
};

}  // namespace match3
