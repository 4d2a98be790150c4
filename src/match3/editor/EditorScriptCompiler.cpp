/*
 * Gathers a level's main script and the scripts its use lines lead to, depth first and each path
 * once. compile clears the state of the previous run and works through a stack; locate turns a
 * name into a path inside its permitted folder, and process reads one file, lists it and pushes
 * its uses. Problems are reported and skipped, except the file limit, which ends the run.
 */
#include "match3/editor/EditorScriptCompiler.h"

#include <algorithm>

#include "match3/editor/UseLineScanner.h"
#include "match3/level/ScriptChunk.h"

namespace match3 {

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The slash matters: "../a.lua" is outside, while a folder named "..a" is not. No relative path at
// all, or an absolute one, counts as outside.
bool isOutside(const std::optional<std::string>& relative) {
    return !relative || *relative == ".." || relative->rfind("../", 0) == 0 ||
           (!relative->empty() && relative->front() == '/');
}

}  // namespace

EditorScriptCompiler::EditorScriptCompiler(IEditorFileSystem& fs,
                                           std::optional<std::string> projectPath)
    : fs_(fs), globalFolder_(GlobalFolder(projectPath)) {}

std::string EditorScriptCompiler::GlobalFolder(const std::optional<std::string>& projectPath) {
    return projectPath ? *projectPath + "/data/levels-script" : ".";
}

bool EditorScriptCompiler::IsPrecompiled(const kestrel::ByteArray& bytes) {
    // The length is tested first, so the four signature bytes of Lua bytecode are never read past
    // the end of a short file.
    const uint8_t* b = bytes.data();
    return bytes.length() > 4 && b[0] == 27 && b[1] == 'L' && b[2] == 'u' && b[3] == 'a';
}

void EditorScriptCompiler::report(const char* code, const std::string& argument) {
    if (errorCallback)
        errorCallback(code, argument);
}

std::optional<EditorScriptCompiler::Pending> EditorScriptCompiler::locate(const std::string& folder,
                                                                          std::string name,
                                                                          bool global) {
    // "a" and "a.lua" thus give one path and the file is gathered once.
    if (!endsWith(name, ".lua"))
        name += ".lua";
    Pending out{fs_.resolvePath(global ? globalFolder_ : folder, name), global};
    // A local name is resolved from the using file's folder but checked against the level's: in
    // "sub/x.lua", "../b" is accepted and "../../b" is refused.
    if (isOutside(fs_.getRelativePath(out.fullPath, global ? globalFolder_ : levelFolder_))) {
        report("outside_folder", out.fullPath);
        return std::nullopt;
    }
    return out;
}

void EditorScriptCompiler::compile(const std::string& workingPath, EditorScript& script,
                                   const std::string& main) {
    // Must precede locate, which checks local paths against this folder.
    levelFolder_ = fs_.getParentDirectory(workingPath);
    script.reset();
    listed_.clear();
    full_ = false;
    if (main.empty())
        return;
    std::vector<Pending> stack;
    // A leading "@" selects the global folder: "@util" means "util.lua" there.
    const bool global = main.front() == '@';
    if (auto first = locate(levelFolder_, global ? main.substr(1) : main, global))
        stack.push_back(std::move(*first));
    // An explicit stack: use lines nest as deep as the files make them.
    while (!stack.empty() && !full_) {
        const Pending item = std::move(stack.back());
        stack.pop_back();
        process(item, script, stack);
    }
}

void EditorScriptCompiler::process(const Pending& item, EditorScript& script,
                                   std::vector<Pending>& stack) {
    // A path can be on the stack twice, since it is listed only when processed; this test also
    // ends cycles such as a using b using a.
    if (listed_.count(item.fullPath) != 0)
        return;
    if (listed_.size() >= MaxFiles) {
        report("too_many_files", item.fullPath);
        full_ = true;
        return;
    }
    // Listed before it is read, so missing files count towards MaxFiles too.
    listed_.insert(item.fullPath);

    const kestrel::ByteArray* content = nullptr;
    fs_.readFileContentsSync(item.fullPath, [&](const std::string&, const std::string& code,
                                                const EditorFileRead& result) {
        if (code == EditorFileCodes::Ok)
            content = result.content;
    });
    if (!content) {
        report("not_found", item.fullPath);
    } else if (content->length() > MaxScriptBytes) {
        report("too_large", item.fullPath);
        // From here an oversized file is handled like a missing one: it keeps an entry, but its
        // uses are not scanned.
        content = nullptr;
    }
    const std::optional<std::string> name =
        fs_.getRelativePath(item.fullPath, item.global ? globalFolder_ : levelFolder_);
    const int32_t type = !content      ? EditorScriptFile::TYPE_MISSING
                         : item.global ? ScriptChunk::TYPE_GLOBAL
                                       : ScriptChunk::TYPE_LOCAL;
    EditorScriptFile* file =
        EditorScriptFile::Make(item.fullPath, name ? *name : item.fullPath, type, content);
    script.addFile(file);
    if (!content)
        return;
    // Bytecode stays in the list, but it has no use lines to read.
    if (IsPrecompiled(file->content)) {
        report("precompiled", item.fullPath);
        return;
    }

    std::vector<UseLine> uses;
    UseLineScanner::Scan(file->content.view(), uses);
    const std::string folder = fs_.getParentDirectory(item.fullPath);
    // Marks where this file's uses begin, so the reversal leaves older entries alone: uses a, b
    // become b, a, and a with all it leads to comes before b.
    const size_t base = stack.size();
    for (const UseLine& use : uses)
        if (auto next = locate(folder, use.module, use.global);
            next && !listed_.count(next->fullPath))
            stack.push_back(std::move(*next));
    // The first use on top, so it is gathered first.
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(base), stack.end());
}

}  // namespace match3
