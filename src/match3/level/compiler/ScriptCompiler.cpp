/*
 * Turns a script reference into a graph of loaded Lua files. resolveAll visits a dependency, the
 * state's resolve lists the paths it could mean, request loads and scans the file at each path,
 * and the dependencies found in the chosen script are visited next. All walks of one compiler
 * share the map of requests, whose promises keep the nodes alive; a dependency holds its node
 * weakly, so the compiler must outlive the use of the graph. A file that is absent or can't be
 * read doesn't reject the walk but ends up as text in the dependency's error.
 */
#include "match3/level/compiler/ScriptCompiler.h"

#ifdef GEMVALE_DEVELOPER

#include <cctype>
#include <set>

#include "error/Error.h"
#include "log/DebugFormat.h"
#include "match3/level/ScriptChunk.h"
#include "platform/LocalFiles.h"
#include "utils/StringUtils.h"
#include "vfs/file/LoadFile.h"

namespace match3 {

using kestrel::PromisePtr;
using kestrel::Value;

namespace {

struct NodeValue : kestrel::Object {
    std::shared_ptr<ScriptNode> node;
};

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// "a/b.lua" gives "a"; a path without a slash comes back whole.
std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

// "--", "use", "local" or "global", a module of letters, digits, "/" and ".", with optional
// blanks between and around them.
bool MatchDirective(std::string_view line, std::string& type, std::string& module) {
    size_t i = 0;
    auto blanks = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
    };
    // Moves i only on a match, so after "local" fails "global" is tried at the same place. In
    // "--use global common/strings" i goes 2, 5, 6, 12, 13 and the module fills the rest up to 27,
    // the line's length.
    auto word = [&](std::string_view w) {
        if (line.substr(i, w.size()) != w)
            return false;
        i += w.size();
        return true;
    };
    blanks();
    if (!word("--"))
        return false;
    blanks();
    if (!word("use"))
        return false;
    blanks();
    if (word("local"))
        type = ScriptNodeDependency::TypeLocal;
    else if (word("global"))
        type = ScriptNodeDependency::TypeGlobal;
    else
        return false;
    blanks();
    const size_t start = i;
    while (i < line.size() &&
           (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '/' || line[i] == '.'))
        ++i;
    module = std::string(line.substr(start, i - start));
    blanks();
    // Anything but blanks after the module makes the line an ordinary comment: "-- use local a b"
    // stops at b.
    return !module.empty() && i == line.size();
}

}  // namespace

// "@ tools(1, 2)" becomes a global dependency on "tools": the call's arguments are cut off and not
// kept.
std::shared_ptr<ScriptNodeDependency> ScriptNodeDependency::Parse(const std::string& currentPath,
                                                                  std::string_view text) {
    auto dep = std::make_shared<ScriptNodeDependency>();
    dep->currentPath = currentPath;
    std::string t = kestrel::StringUtils::Trim(text);
    dep->type = TypeLocal;
    if (!t.empty() && t[0] == '@') {
        dep->type = TypeGlobal;
        t = kestrel::StringUtils::Trim(std::string_view(t).substr(1));
    }
    const size_t paren = t.find('(');
    if (paren != std::string::npos) {
        const std::string params = kestrel::StringUtils::Trim(std::string_view(t).substr(paren));
        if (params.back() != ')')
            throw kestrel::Error("expected ')' at the end of script call");
        t = kestrel::StringUtils::Trim(std::string_view(t).substr(0, paren));
    }
    // Tested after the "@" and the call are gone, so "@" and "(1)" fail here too.
    if (t.empty())
        throw kestrel::Error("empty module name");
    dep->module = t;
    return dep;
}

std::string ScriptCompiler::CandidatePath(const std::string& folder, std::string_view module) {
    std::string m = kestrel::StringUtils::Trim(module);
    // Must come before the dots are replaced, or "tools.lua" would name tools/lua.lua.
    if (m.size() >= 4 && m.compare(m.size() - 4, 4, ".lua") == 0)
        m.resize(m.size() - 4);
    // Dots include those of "..", so a module can't climb out of the folder: "../x" becomes "///x"
    // and then "x".
    for (char& c : m)
        if (c == '.' || c == '\\')
            c = '/';
    size_t lead = 0;
    while (lead < m.size() && m[lead] == '/')
        ++lead;
    m.erase(0, lead);
    if (!m.empty() && m.back() == '/')
        m.pop_back();
    std::string collapsed;
    for (char c : m)
        if (!(c == '/' && !collapsed.empty() && collapsed.back() == '/'))
            collapsed += c;
    return kestrel::StringUtils::JoinWith(folder, "/", collapsed) + ".lua";
}

void ScriptCompiler::Scan(ScriptNode& node) {
    const std::string_view raw = node.sourceCode.view();
    if (raw.size() > 4 && raw.substr(0, 4) == "\x1bLua")
        return;
    const std::string text = ScriptChunk::NormalizeSource(raw).value_or("");
    // raw views the bytes replaced here and must not be used after this; text is a copy of its
    // own.
    node.sourceCode = kestrel::ByteArray::fromString(text);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line =
            kestrel::StringUtils::Trim(std::string_view(text).substr(pos, end - pos));
        pos = end + 1;
        if (line.empty())
            continue;
        // The first line of code ends the search; blank lines and comments that are no directive
        // are passed over.
        if (!StartsWith(line, "--"))
            break;
        std::string type, module;
        if (MatchDirective(line, type, module)) {
            auto dep = std::make_shared<ScriptNodeDependency>();
            dep->type = type;
            dep->module = module;
            dep->currentPath = node.fullPath;
            node.dependencies.push_back(dep);
        }
    }
}

struct ScriptCompiler::State : std::enable_shared_from_this<State> {
    std::string globalFolder;
    std::string levelsFolder;
    // One read per script file: a promise of its node, or a rejection with the reason.
    std::map<std::string, PromisePtr> requests;

    // The added "/" keeps "shared2/a.lua" from counting as inside "shared"; a path outside the
    // folder comes back whole.
    std::string relativePath(const std::string& full, bool global) const {
        const std::string& folder = global ? globalFolder : levelsFolder;
        if (StartsWith(full, folder + "/"))
            return full.substr(folder.size() + 1);
        return full;
    }

    PromisePtr request(const std::string& fullPath) {
        if (auto it = requests.find(fullPath); it != requests.end())
            return it->second;
        PromisePtr p;
        const auto info = kestrel::platform::LocalFiles::current().info(fullPath);
        if (!info.exists || info.directory) {
            p = kestrel::Promise::Reject("no such file");
        } else {
            // Decided by where the file lies, not by the kind of reference: a local reference made
            // inside the shared folder can give a global node.
            const bool global = StartsWith(fullPath, globalFolder + "/");
            const std::string relative = relativePath(fullPath, global);
            p = kestrel::LoadFile::RunWithPromise(fullPath)->then(
                [fullPath, global, relative](const Value& bytes) {
                    auto node = std::make_shared<ScriptNode>();
                    node->global = global;
                    node->path = relative;
                    node->fullPath = fullPath;
                    node->sourceCode = *bytes.asBytes();
                    ScriptCompiler::Scan(*node);
                    auto v = std::make_shared<NodeValue>();
                    v->node = node;
                    return Value(v);
                },
                [](const Value& reason) {
                    std::string why = kestrel::DebugFormat::Format(reason);
                    if (reason.isRecord()) {
                        const auto* code = reason.asRecord()->find("code");
                        const auto* error = reason.asRecord()->find("error");
                        why = (code ? kestrel::DebugFormat::Format(*code) : "") + " : " +
                              (error ? kestrel::DebugFormat::Format(*error) : "");
                    }
                    return Value(kestrel::Promise::Reject(why));
                });
        }
        p->suppress();
        // Failures are kept as well: a file created after a failed request stays missing for this
        // compiler.
        requests.emplace(fullPath, p);
        return p;
    }

    // Settles the dependency with the first candidate found, local before global.
    PromisePtr resolve(const std::shared_ptr<ScriptNodeDependency>& dep) {
        std::vector<std::string> candidates;
        if (dep->type == ScriptNodeDependency::TypeLocal) {
            // currentPath may be a folder, and then that folder itself is searched. From
            // levels/a/main.lua the module tools gives levels/a/tools.lua, then tools.lua in the
            // shared folder.
            const auto info = kestrel::platform::LocalFiles::current().info(dep->currentPath);
            const std::string folder =
                info.directory ? dep->currentPath : ParentOf(dep->currentPath);
            candidates.push_back(CandidatePath(folder, dep->module));
        }
        candidates.push_back(CandidatePath(globalFolder, dep->module));
        kestrel::ValueArray outcomes;
        // Each failure becomes a record, so All isn't rejected by one missing candidate. The
        // shared file is requested even when the local one exists.
        for (const std::string& c : candidates)
            outcomes.push_back(
                request(c)->then([](const Value& v) { return v; },
                                 [](const Value& reason) {
                                     return Value(kestrel::Record{{"reason", reason}});
                                 }));
        return kestrel::Promise::All(std::move(outcomes))
            ->then([dep, candidates](const Value& all) {
                std::string error = "can't resolve dependency, candidates:";
                // Order in the list decides, not which read ended first: outcome i belongs to
                // candidate i.
                for (size_t i = 0; i < candidates.size(); ++i) {
                    const Value& v = (*all.asArray())[i];
                    if (auto n = v.objectAs<NodeValue>()) {
                        dep->node = n->node;
                        return Value(true);
                    }
                    const Value* reason = v.isRecord() ? v.asRecord()->find("reason") : nullptr;
                    error += "\n\t" + candidates[i] + " - " +
                             (reason && reason->isString() ? reason->asString() : "");
                }
                // Reached when no candidate gave a node. The promise still resolves with true, so
                // callers must look at node or error.
                dep->error = error;
                return Value(true);
            });
    }
};

ScriptCompiler::ScriptCompiler(std::string globalFolder, std::string levelsFolder)
    : s_(std::make_shared<State>()) {
    s_->globalFolder = std::move(globalFolder);
    s_->levelsFolder = std::move(levelsFolder);
}

PromisePtr ScriptCompiler::resolveAll(const std::shared_ptr<ScriptNodeDependency>& root) {
    struct Walk {
        std::shared_ptr<State> s;
        int pending = 0;
        // Nodes whose dependencies were already visited. With a using b and b using a, the second
        // reference to a is resolved but not followed.
        std::set<const ScriptNode*> seen;
        PromisePtr done = kestrel::Promise::Create();
        std::function<void(const std::shared_ptr<ScriptNodeDependency>&)> visit;
    };
    auto walk = std::make_shared<Walk>();
    walk->s = s_;
    // visit is stored in the walk, so a strong capture here would make the walk own itself.
    std::weak_ptr<Walk> weak = walk;
    walk->visit = [weak](const std::shared_ptr<ScriptNodeDependency>& dep) {
        auto w = weak.lock();
        ++w->pending;
        w->s->resolve(dep)->then([w, dep](const Value&) {
            const auto node = dep->node.lock();
            // A dependency that ended in an error has no node and no branch below it, but still
            // counts down.
            if (node && w->seen.insert(node.get()).second)
                for (const auto& d : node->dependencies)
                    w->visit(d);
            // Counted down after the children are visited, or the count would reach 0 with work
            // left. A root that uses two leaf scripts goes 1, 3, 2, 1, 0 when both finish later.
            if (--w->pending == 0)
                w->done->resolve(true);
            return Value();
        });
    };
    walk->visit(root);
    // The walk lives until its last resolution, which the captures above hold.
    return walk->done->then([walk](const Value& v) {
        walk->visit = nullptr;
        return v;
    });
}

}  // namespace match3

#endif
