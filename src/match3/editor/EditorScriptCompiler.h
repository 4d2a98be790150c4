#pragma once
// Gathers the script files of a level by their use lines, depth first and each file once:
// the main script, then the first script it uses with everything that one uses, then the
// second, and so on. Local names resolve against the folder of the file that names them,
// global names (and a main name starting with "@") against the global scripts folder: the
// project's "data/levels-script", or the working folder without a project path.
//
// Diagnostics go to errorCallback(code, fullPath) and the gathering goes on:
//   "not_found"       the file could not be read (an entry of type MISSING, no bytes);
//   "outside_folder"  the name resolves outside the level's (local) or the global scripts
//                     folder (nothing is read or listed);
//   "precompiled"     a precompiled Lua chunk: listed, never scanned, never a level chunk;
//   "too_large"       longer than MaxScriptBytes (an entry of type MISSING, no bytes);
//   "too_many_files"  MaxFiles entries are listed; the rest is not gathered.
// A path operation that fails (the null file system's "not supported") ends the gathering
// with its error.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "match3/editor/EditorScript.h"
#include "match3/editor/fs/IEditorFileSystem.h"

namespace match3 {

class EditorScriptCompiler {
public:
    static constexpr size_t MaxScriptBytes = size_t{1} << 20;
    static constexpr size_t MaxFiles = 512;

    // The project path is the developer data's (none in a release build).
    EditorScriptCompiler(IEditorFileSystem& fs, std::optional<std::string> projectPath);

    // Fills `script` with the files of a level stored at workingPath whose main script is
    // `main`; an empty main gives an empty list.
    void compile(const std::string& workingPath, EditorScript& script, const std::string& main);

    // Whether the bytes are a precompiled Lua chunk.
    static bool IsPrecompiled(const kestrel::ByteArray& bytes);
    // The global scripts folder for a project path.
    static std::string GlobalFolder(const std::optional<std::string>& projectPath);

    std::function<void(const std::string& code, const std::string& argument)> errorCallback;

private:
    struct Pending {
        std::string fullPath;
        bool global = false;
    };

    void report(const char* code, const std::string& argument);
    // Where the name goes, or none when it lies outside its folder (reported).
    std::optional<Pending> locate(const std::string& folder, std::string name, bool global);
    void process(const Pending& item, EditorScript& script, std::vector<Pending>& stack);

    IEditorFileSystem& fs_;
    std::string globalFolder_;
    std::string levelFolder_;
    std::set<std::string> listed_;
    bool full_ = false;
};

}  // namespace match3
