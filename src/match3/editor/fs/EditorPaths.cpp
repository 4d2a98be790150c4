/*
 * Works out paths as lists of segments without asking the disk, so symbolic links are not
 * followed. segmentsOf splits a text and applies its dots, join writes a list back, and Normalize,
 * Parent and Relative change or compare the lists in between. Whether a path is absolute is not
 * kept in the list, so it has to be handed to join separately.
 */
#include "match3/editor/fs/EditorPaths.h"

#include <vector>

namespace match3 {

namespace {

std::vector<std::string> segmentsOf(std::string_view path) {
    std::vector<std::string> out;
    const bool absolute = !path.empty() && path.front() == '/';
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == ".") {
            // Nothing: repeated slashes and "." segments.
        } else if (part == "..") {
            // A ".." cancels the name before it but not a kept "..": "a/../../b" gives the
            // segments ".." and "b", while "/../b" gives just "b".
            if (!out.empty() && out.back() != "..")
                out.pop_back();
            else if (!absolute)
                out.emplace_back("..");
        } else {
            out.emplace_back(part);
        }
        start = end + 1;
    }
    return out;
}

std::string join(bool absolute, const std::vector<std::string>& segments, size_t from = 0) {
    std::string out = absolute ? "/" : "";
    for (size_t i = from; i < segments.size(); ++i) {
        if (i > from)
            out += '/';
        out += segments[i];
    }
    // No root and no segments means the working folder, so the result is never an empty text.
    if (out.empty())
        out = ".";
    return out;
}

bool isAbsolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

}  // namespace

bool EditorPaths::IsRefused(std::string_view path) {
    // A NUL would cut the path short in system calls that take C strings.
    return path.empty() || path.find('\0') != std::string_view::npos;
}

std::string EditorPaths::Normalize(std::string_view path) {
    return join(isAbsolute(path), segmentsOf(path));
}

std::string EditorPaths::Parent(std::string_view path) {
    const bool absolute = isAbsolute(path);
    std::vector<std::string> segments = segmentsOf(path);
    if (segments.empty() || segments.back() == "..")
        return join(absolute, segments);
    segments.pop_back();
    return join(absolute, segments);
}

std::string EditorPaths::Resolve(std::string_view dir, std::string_view name) {
    if (isAbsolute(name))
        return Normalize(name);
    std::string whole(dir);
    whole += '/';
    whole += name;
    return Normalize(whole);
}

std::optional<std::string> EditorPaths::Relative(std::string_view path,
                                                 std::string_view relativeTo) {
    if (isAbsolute(path) != isAbsolute(relativeTo))
        return std::nullopt;
    const std::vector<std::string> target = segmentsOf(path);
    const std::vector<std::string> base = segmentsOf(relativeTo);
    // From "a/b" to "a/c/d" the shared part is "a", so one ".." leaves "b" and the result is
    // "../c/d".
    size_t common = 0;
    while (common < target.size() && common < base.size() && target[common] == base[common])
        ++common;
    std::vector<std::string> out;
    for (size_t i = common; i < base.size(); ++i) {
        // The folder's own ".." segments name folders the text does not know.
        if (base[i] == "..")
            return std::nullopt;
        out.emplace_back("..");
    }
    for (size_t i = common; i < target.size(); ++i)
        out.push_back(target[i]);
    return join(false, out);
}

bool EditorPaths::IsInside(std::string_view path, std::string_view folder) {
    const std::optional<std::string> relative = Relative(path, folder);
    // The slash in "../" matters: a relative path such as "..notes" is an ordinary name inside the
    // folder.
    return relative && *relative != ".." && relative->rfind("../", 0) != 0;
}

}  // namespace match3
