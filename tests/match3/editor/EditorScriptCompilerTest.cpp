/*
 * Checks how editor scripts are gathered and how the use lines that drive the gathering are read.
 * The first test runs the compiler over directory trees on disk and turns its files and
 * diagnostics into one text log, which must equal the tree's expected.txt. The next two swap the
 * disk for an in-memory one and for a null file system, to test the caps, reuse of a script and
 * failure. The last feeds text straight to the scanner.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "error/Error.h"
#include "match3/editor/EditorScriptCompiler.h"
#include "match3/editor/UseLineScanner.h"
#include "match3/editor/fs/EditorDesktopFS.h"
#include "match3/editor/fs/EditorNullFS.h"
#include "platform/headless/MemoryLocalFiles.h"
#include "platform/posix/PosixLocalFiles.h"

namespace fs = std::filesystem;
using match3::EditorScript;
using match3::EditorScriptCompiler;

namespace {

// Binary mode keeps line endings as they are, so texts compare byte for byte. A file that can't be
// opened reads as an empty string, not as an error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Every tree of tests/tools/editor_scripts_fixture.py, gathered from the disk, gives what its
// own gatherer found.
TEST(EditorScriptCompiler, FixtureTreesGatherAsTheIndependentGatherer) {
    const fs::path base = fs::path(GEMVALE_TEST_DATA) / "editor-scripts";
    kestrel::platform::PosixLocalFiles disk;
    match3::EditorDesktopFS files(disk, nullptr);
    int cases = 0;
    for (const auto& entry : fs::directory_iterator(base)) {
        // The relative paths below are worked out from path text alone, so the root has its links
        // resolved before any path is built on it.
        const std::string root = fs::canonical(entry.path()).string();
        SCOPED_TRACE(entry.path().filename().string());
        const auto rel = [&](const std::string& p) {
            return fs::path(p).lexically_relative(root).string();
        };
        EditorScriptCompiler compiler(files, root + "/project");
        std::ostringstream got;
        compiler.errorCallback = [&](const std::string& code, const std::string& arg) {
            got << "diag " << code << " " << rel(arg) << "\n";
        };
        EditorScript script;
        // A later entry records after its diagnostics; the list is read as it grows.
        size_t shown = 0;
        // Logs just the entries added since the last call; shown lives outside the lambda, so no
        // entry is logged twice.
        const auto flush = [&] {
            for (; shown < script.files().size(); ++shown) {
                const auto* f = script.files()[shown];
                got << "file " << f->type << " " << f->name << " " << rel(*f->path) << "\n";
            }
        };
        // The init capture copies the old callback before the assignment replaces it, so inner is
        // the plain logger and the call does not recurse. Flushing first puts files already listed
        // ahead of the diagnostic.
        compiler.errorCallback = [&, inner = compiler.errorCallback](const std::string& c,
                                                                     const std::string& a) {
            flush();
            inner(c, a);
        };
        compiler.compile(root + "/project/levels/level.match3", script,
                         slurp(entry.path() / "main.txt"));
        // Entries added after the last diagnostic are still unlogged here.
        flush();
        EXPECT_EQ(got.str(), slurp(entry.path() / "expected.txt"));
        ++cases;
    }
    // Without this, an empty fixture folder would pass with nothing compared.
    EXPECT_GE(cases, 15);
}

TEST(EditorScriptCompiler, EntriesHoldTheirOwnBytesAndCapsHold) {
    kestrel::platform::MemoryLocalFiles disk;
    match3::EditorDesktopFS files(disk, nullptr);
    std::string main = "-- use local big\n";
    // Past the file cap: the main script names more files than one gathering lists.
    for (size_t i = 0; i < EditorScriptCompiler::MaxFiles + 5; ++i) {
        main += "-- use local m" + std::to_string(i) + "\n";
        disk.addFile("/l/m" + std::to_string(i) + ".lua", "");
    }
    disk.addFile("/l/main.lua", main);
    // One byte over the cap is enough: the file keeps its place in the list, but as a missing
    // entry without content.
    disk.addFile("/l/big.lua", std::string(EditorScriptCompiler::MaxScriptBytes + 1, '-'));
    EditorScriptCompiler compiler(files, std::nullopt);
    std::vector<std::string> diags;
    compiler.errorCallback = [&](const std::string& c, const std::string& a) {
        diags.push_back(c + " " + a);
    };
    EditorScript script;
    compiler.compile("/l/level.match3", script, "main");
    ASSERT_EQ(script.files().size(), EditorScriptCompiler::MaxFiles);
    EXPECT_EQ(script.files()[0]->content.toString(), main);
    EXPECT_EQ(script.files()[1]->type, match3::EditorScriptFile::TYPE_MISSING);
    EXPECT_EQ(script.files()[1]->content.length(), 0u);
    // The main script and big take two of the 512 places and m0 to m509 the other 510, so m510 is
    // the first refused. The six names after it add no further diagnostics.
    EXPECT_EQ(diags,
              (std::vector<std::string>{"too_large /l/big.lua", "too_many_files /l/m510.lua"}));

    // A second gathering starts afresh; the old entries went back to their pool.
    compiler.compile("/l/level.match3", script, "");
    EXPECT_TRUE(script.files().empty());
}

TEST(EditorScriptCompiler, TheNullFileSystemStopsTheGathering) {
    match3::EditorNullFS null;
    EditorScriptCompiler compiler(null, "/p");
    EditorScript script;
    try {
        compiler.compile("/p/l.match3", script, "main");
        // Without this line a gathering that did not throw would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "not supported");
    }
    EXPECT_EQ(EditorScriptCompiler::GlobalFolder(std::nullopt), ".");
    EXPECT_EQ(EditorScriptCompiler::GlobalFolder("/p"), "/p/data/levels-script");
}

// Blanks between the words may be missing, the keywords are case-sensitive, and the first line of
// code ends the scan. A module name with a character outside the accepted set voids its whole
// line, while "../../x" is handed on unresolved.
TEST(UseLineScanner, LinesOfTheLeadingCommentBlock) {
    struct Case {
        const char* text;
        const char* uses;  // "l:" or "g:" and the module, blank-separated
    } const cases[] = {
        {"-- use local a\n-- use global b/c.d\n", "l:a g:b/c.d"},
        {"\n\n  -- use local a  \r\n", "l:a"},
        {"--uselocala\n--useglobalb", "l:a g:b"},
        {"code()\n-- use local a\n", ""},
        {"-- use local a\nx = 1\n-- use local b\n", "l:a"},
        {"-- use Local a\n-- use local a-b\n-- use local\n-- uses local a\n", ""},
        {"-- use local ../../x\n", "l:../../x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::vector<match3::UseLine> uses;
        match3::UseLineScanner::Scan(c.text, uses);
        std::string got;
        for (const auto& u : uses)
            got += (got.empty() ? "" : " ") + std::string(u.global ? "g:" : "l:") + u.module;
        EXPECT_EQ(got, c.uses) << c.text;
    }
}
