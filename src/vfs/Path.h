#pragma once
// The name of a file system entry: an immutable value of a relativity (1 absolute, 0 relative,
// -n relative with n steps up) and the last component. Components are never empty, "." or
// "..": parsing and singleStep consume those. Paths turn into text in one normalised form
// ("/a/b", "./a", "../../a").

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vfs/PathNode.h"

namespace kestrel {

class Path {
public:
    static constexpr int32_t ABSOLUTE = 1;
    static constexpr int32_t RELATIVE = 0;
    static constexpr int32_t STEP_UP = -1;
    // The two modes of resolve.
    static constexpr int SANDBOXED = 0;
    static constexpr int CAN_ESCAPE = 1;

    Path(int32_t relativity, PathNodePtr lastNode);
    // The absolute path without components.
    static const Path& Root();

    static Path FromString(std::string_view text);
    // The text after the last "/", or the whole text without one.
    static std::string GetFileName(std::string_view text);

    // One step: "." stays, ".." goes up, anything else is appended as one component.
    Path singleStep(std::string_view part) const;
    // `path` seen from this path as base. SANDBOXED takes only paths of relativity 0.
    Path resolve(const Path& path, int sandbox = SANDBOXED) const;
    // The relative path that leads from `base` to this path (both absolute).
    Path relativeTo(const Path& base) const;
    // Whether `prefix`'s components are the first components of this path (both absolute).
    bool isSubpathOf(const Path& prefix) const;
    // This path with `root` as its new root; it must lie under it (both absolute).
    Path withRootAt(const Path& root) const;
    Path getDirectory() const { return singleStep(".."); }

    std::string asNormalizedString() const;
    std::string toString() const { return asNormalizedString(); }
    // The last component's text from its last "." on; "" without one.
    std::string extension() const;
    int32_t relativity() const { return relativity_; }
    bool isRelative() const { return relativity_ != ABSOLUTE; }
    bool isAbsolute() const { return relativity_ == ABSOLUTE; }
    const PathNodePtr& lastNode() const { return last_; }
    // The components, first component first.
    std::vector<std::string> components() const;

    friend bool operator==(const Path& a, const Path& b);

private:
    // The nodes, first component first.
    std::vector<const PathNode*> chain() const;
    // Depth of the deepest common ancestor of two chains.
    static size_t CommonDepth(const std::vector<const PathNode*>& a,
                              const std::vector<const PathNode*>& b);
    void requireAbsolutePair(const Path& other) const;

    int32_t relativity_;
    PathNodePtr last_;
};

}  // namespace kestrel
