/*
 * Turns text into immutable paths and combines, compares and prints them. A path holds only its
 * last node and nodes link to their parents, so a step up or down shares the existing nodes
 * instead of copying them. Work that needs the order from the root calls chain() first, then
 * compares names or rebuilds nodes from there.
 */
#include "vfs/Path.h"

#include <memory>

#include "vfs/PathParseError.h"

namespace kestrel {

namespace {

[[noreturn]] void EscapeRoot() {
    throw PathParseError("path_escape_root", "Path must not escape root directory");
}

[[noreturn]] void Unrelatable() {
    throw PathParseError("path_invalid_relativeto",
                         "It is not possible to relate absolute and relative paths");
}

PathNodePtr Append(const PathNodePtr& parent, std::string_view name) {
    return std::make_shared<const PathNode>(parent, std::string(name));
}

}  // namespace

Path::Path(int32_t relativity, PathNodePtr lastNode)
    : relativity_(relativity), last_(std::move(lastNode)) {}

const Path& Path::Root() {
    static const Path root(ABSOLUTE, nullptr);
    return root;
}

Path Path::FromString(std::string_view text) {
    if (text.empty())
        throw PathParseError("path_empty", "Path must not be empty");
    if (text == "/")
        return Root();
    const bool absolute = text.front() == '/';
    size_t start = absolute ? 1 : 0;
    size_t end = text.size();
    // Drops one trailing slash, so "a/b/" equals "a/b"; "a//" still has an empty part and throws.
    if (end > start && text[end - 1] == '/')
        --end;
    PathNodePtr last;
    int32_t up = 0;
    size_t partStart = start;
    // Runs up to and including end, because no slash follows the last part.
    for (size_t i = start; i <= end; ++i) {
        if (i < end && text[i] != '/')
            continue;
        std::string_view part = text.substr(partStart, i - partStart);
        if (part.empty()) {
            throw PathParseError("path_empty_part", "Path contains an empty part around $(pos)",
                                 std::make_shared<Record>(Record{{"pos", static_cast<double>(i)}}));
        }
        // A ".." removes the last name, or counts as a step up when none is left: "a/../../b" ends
        // with up = 1 and the name "b", which is "../b". Steps up thus always come before the
        // names.
        if (part == "..") {
            if (last)
                last = last->parent();
            else
                ++up;
        } else if (part != ".") {
            last = Append(last, part);
        }
        partStart = i + 1;
    }
    if (absolute && up > 0)
        EscapeRoot();
    return Path(absolute ? ABSOLUTE : -up, std::move(last));
}

std::string Path::GetFileName(std::string_view text) {
    // Works on the raw text without parsing, so "a/b/" gives an empty string.
    const size_t slash = text.rfind('/');
    return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
}

Path Path::singleStep(std::string_view part) const {
    if (part.empty())
        throw PathParseError("path_empty_part", "Path contains an empty part");
    if (part == ".")
        return *this;
    if (part == "..") {
        if (last_)
            return Path(relativity_, last_->parent());
        if (isAbsolute())
            EscapeRoot();
        // With no name left to remove, a relative path goes one level further up: "./" becomes
        // "../", then "../../".
        return Path(relativity_ - 1, nullptr);
    }
    return Path(relativity_, Append(last_, part));
}

Path Path::resolve(const Path& path, int sandbox) const {
    // Refuses absolute paths and those with steps up, even where the base is deep enough to absorb
    // them. "a/../b" passes, since parsing has already reduced it to "./b".
    if (sandbox == SANDBOXED && path.relativity_ != RELATIVE) {
        throw PathParseError("path_escape_sandbox",
                             "Path $(offender) attempts to escape sandbox $(sandbox)",
                             std::make_shared<Record>(
                                 Record{{"offender", path.toString()}, {"sandbox", toString()}}));
    }
    if (path.isAbsolute())
        return path;
    Path out = *this;
    // Steps up come first, then the names: "../c" against "/a/b" goes to "/a", then "/a/c". Too
    // many steps from an absolute base throw in singleStep.
    for (int32_t i = 0; i < -path.relativity_; ++i)
        out = out.singleStep("..");
    for (const PathNode* node : path.chain())
        out = out.singleStep(node->name());
    return out;
}

// The pointers are borrowed from the nodes this path keeps alive, so they must not outlive it.
std::vector<const PathNode*> Path::chain() const {
    std::vector<const PathNode*> nodes;
    for (const PathNode* n = last_.get(); n; n = n->parent().get())
        nodes.push_back(n);
    return {nodes.rbegin(), nodes.rend()};
}

std::vector<std::string> Path::components() const {
    std::vector<std::string> names;
    for (const PathNode* node : chain())
        names.push_back(node->name());
    return names;
}

size_t Path::CommonDepth(const std::vector<const PathNode*>& a,
                         const std::vector<const PathNode*>& b) {
    size_t depth = 0;
    // Compares names, not node addresses, since equal paths may be built from separate nodes.
    while (depth < a.size() && depth < b.size() && a[depth]->name() == b[depth]->name())
        ++depth;
    return depth;
}

void Path::requireAbsolutePair(const Path& other) const {
    if (isRelative() && other.isRelative())
        throw Error("not implemented");
    if (isRelative() != other.isRelative())
        Unrelatable();
}

bool Path::isSubpathOf(const Path& prefix) const {
    requireAbsolutePair(prefix);
    const auto mine = chain();
    const auto theirs = prefix.chain();
    // A path counts as a subpath of itself, and the root is a prefix of every absolute path.
    return CommonDepth(mine, theirs) == theirs.size();
}

Path Path::withRootAt(const Path& root) const {
    requireAbsolutePair(root);
    const auto mine = chain();
    const auto theirs = root.chain();
    if (CommonDepth(mine, theirs) != theirs.size())
        throw PathParseError("path_invalid_relativeto", "Path must not escape new root");
    if (theirs.empty())
        return *this;
    // The remaining nodes are rebuilt because the old ones still link up through the former root:
    // "/a/b/c" with root "/a" becomes "/b/c".
    PathNodePtr last;
    for (size_t i = theirs.size(); i < mine.size(); ++i)
        last = Append(last, mine[i]->name());
    return Path(ABSOLUTE, std::move(last));
}

Path Path::relativeTo(const Path& base) const {
    requireAbsolutePair(base);
    const auto mine = chain();
    const auto theirs = base.chain();
    const size_t common = CommonDepth(mine, theirs);
    PathNodePtr last;
    for (size_t i = common; i < mine.size(); ++i)
        last = Append(last, mine[i]->name());
    // One step up for each base component beyond the common part: "/a/b/c" relative to "/a/d"
    // shares 1 of 2, giving "../b/c".
    return Path(-static_cast<int32_t>(theirs.size() - common), std::move(last));
}

std::string Path::asNormalizedString() const {
    std::string text;
    if (isAbsolute()) {
        text = "/";
    } else if (relativity_ == RELATIVE) {
        text = "./";
    } else {
        for (int32_t i = 0; i < -relativity_; ++i)
            text += "../";
    }
    return text + PathNode::ConcatList(last_.get());
}

std::string Path::extension() const {
    if (!last_)
        return "";
    const std::string& name = last_->name();
    const size_t dot = name.rfind('.');
    // Keeps the dot: "a.tar.gz" gives ".gz", and ".cfg" gives the whole name.
    return dot == std::string::npos ? "" : name.substr(dot);
}

bool operator==(const Path& a, const Path& b) {
    return a.relativity_ == b.relativity_ &&
           PathNode::ConcatList(a.last_.get()) == PathNode::ConcatList(b.last_.get());
}

}  // namespace kestrel
