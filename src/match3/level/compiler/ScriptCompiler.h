#pragma once
// Developer builds only: finds the Lua scripts a level uses in the project folder. A script
// reference names a module, local (looked up beside the file that names it, then among the
// shared scripts) or global ("@module": only among the shared scripts); the module a.b is the
// file a/b.lua. A script's leading comment block may declare what it uses, one directive a
// line: "-- use local tools", "--use global common/strings".
//
// resolveAll finds the whole graph below a reference: every script file is read and scanned
// once per compiler however many scripts use it, and no script waits on another while
// holding anything, so long chains and cycles cannot stall the walk (the level compiler
// refuses cycles when it orders the scripts).
#ifdef GEMVALE_DEVELOPER

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "promise/Promise.h"
#include "utils/ByteArray.h"

namespace match3 {

struct ScriptNode;

struct ScriptNodeDependency {
    static constexpr const char* TypeLocal = "local";
    static constexpr const char* TypeGlobal = "global";

    std::string type;
    std::string module;
    // The file that holds the reference.
    std::string currentPath;
    // Set once resolved: the script found, or the error that says why none was. The script
    // compiler owns its nodes (scripts may use each other in a cycle).
    std::weak_ptr<ScriptNode> node;
    std::string error;

    // "module" or "@module", with an optional call "(...)" after it; raises kestrel::Error
    // "empty module name" or "expected ')' at the end of script call".
    static std::shared_ptr<ScriptNodeDependency> Parse(const std::string& currentPath,
                                                       std::string_view text);
    std::string getReadableName() const { return type + " " + module; }
};

struct ScriptNode {
    bool global = false;
    // After the shared scripts folder or the levels folder, ".lua" included.
    std::string path;
    std::string fullPath;
    kestrel::ByteArray sourceCode;
    std::vector<std::shared_ptr<ScriptNodeDependency>> dependencies;

    std::string getReadableName() const { return global ? "@" + path : path; }
};

class ScriptCompiler {
public:
    ScriptCompiler(std::string globalFolder, std::string levelsFolder);

    // Resolves the reference and, transitively, every reference of the scripts found;
    // resolves with true once every one of them is resolved (with a node or an error).
    kestrel::PromisePtr resolveAll(const std::shared_ptr<ScriptNodeDependency>& root);

    // The file a module names in a folder: a final ".lua" dropped, "." and "\" made "/",
    // leading "/" and one trailing "/" dropped, runs of "/" collapsed, ".lua" appended.
    static std::string CandidatePath(const std::string& folder, std::string_view module);
    // The dependencies a script's leading comment block declares (the source's line ends are
    // made LF first, unless it is a precompiled chunk, which is not scanned).
    static void Scan(ScriptNode& node);

    struct State;

private:
    std::shared_ptr<State> s_;
};

}  // namespace match3

#endif
