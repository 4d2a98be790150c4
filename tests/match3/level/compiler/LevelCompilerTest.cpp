// The level compiler and the development level provider over a temporary project folder.
// Both exist only in developer builds.
#ifdef GEMVALE_DEVELOPER

#include "match3/level/compiler/LevelCompiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "crypto/SHA1.h"
#include "error/KestrelError.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/collection/DevLevelProvider.h"
#include "match3/level/compiler/CompilerBuilder.h"
#include "promise/PromiseTestFixture.h"

using namespace match3;
namespace fs = std::filesystem;

namespace {

const std::string Fixture = std::string(GEMVALE_TEST_DATA) + "/levels/play-plain.match3";

// Reads in binary mode, so line ends in the fixture stay as they are. A file that can't be opened
// gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Records what the compiler reports. The calls are counted because a task must answer exactly
// once, and ok stays false with empty bytes when the compilation fails.
struct Result : ILevelCompileCallback {
    int calls = 0;
    bool ok = false;
    std::string reason;
    kestrel::ByteArray bytes;
    std::vector<std::string> diagnostics;
    void onCompilationSucceeded(LevelCompileTask&, const kestrel::ByteArray& b,
                                const std::vector<std::string>& d) override {
        ++calls;
        ok = true;
        bytes = b;
        diagnostics = d;
    }
    void onCompilationFailed(LevelCompileTask&, const std::string& r,
                             const std::vector<std::string>& d) override {
        ++calls;
        reason = r;
        diagnostics = d;
    }
};

class LevelCompilerTest : public promise_testing::PromiseTest {
protected:
    LevelCompilerTest() {
        // The test's name is part of the folder, so tests running side by side don't write into
        // each other's project. Anything left there by an earlier run is removed before the
        // folders are made.
        root = fs::temp_directory_path() /
               ("gemvale-compiler-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "data/levels");
        fs::create_directories(root / "data/levels-script");
    }
    ~LevelCompilerTest() override { fs::remove_all(root); }

    void put(const std::string& relative, const std::string& text) {
        const fs::path p = root / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // The fixture level with the given main script reference (none: null).
    void level(const std::string& relative, const std::optional<std::string>& main) {
        std::string text = ReadAll(Fixture);
        // The fixture must contain this exact text, 11 characters long. If it were missing, find()
        // would give npos and replace() would throw std::out_of_range, so a changed fixture can't
        // slip by unnoticed.
        const size_t at = text.find("\"main\":null");
        text.replace(at, 11, main ? "\"main\":\"" + *main + "\"" : "\"main\":null");
        put(relative, text);
    }
    // Runs frames until the callback has been called, at most 200 of them. If no answer comes by
    // then, the result is returned with calls at 0 and ok false. The compiler stays alive through
    // the loop because it is a local of this function.
    std::shared_ptr<Result> compile(const std::string& path) {
        auto result = std::make_shared<Result>();
        auto compiler = CompilerBuilder(root.string()).buildLevelCompiler();
        compiler->compile(path, result);
        for (int i = 0; i < 200 && result->calls == 0; ++i)
            frame(0);
        return result;
    }
    // "type name: source" per chunk of the compiled level.
    static std::vector<std::string> Chunks(const kestrel::ByteArray& bytes) {
        // Parses the compiled bytes again with the ordinary level parser, so the tests see the
        // scripts as a reader of the level would. In the expected lines, type 1 is a script found
        // under the levels folder and type 2 a global one, whose name starts with "@".
        Level compiled;
        LevelGenericParser::Instance().parseData(compiled, bytes);
        std::vector<std::string> out;
        for (const ScriptChunk* c : compiled.script.chunks())
            out.push_back(std::to_string(c->type) + " " + c->name.value_or("-") + ": " +
                          c->content.toString());
        return out;
    }

    fs::path root;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(LevelCompilerTest, LevelWithoutMainScriptCompilesAsItIs) {
    level("data/levels/plain.match3", std::nullopt);
    auto r = compile("plain.match3");
    ASSERT_TRUE(r->ok) << r->reason;
    EXPECT_EQ(r->calls, 1);
    // With no main script nothing is added to the level, and the limit compared below shows that
    // its settings survive the compilation.
    EXPECT_EQ(Chunks(r->bytes), Lines{});
    Level fromFile, compiled;
    LevelGenericParser::Instance().parseData(fromFile,
                                             kestrel::ByteArray::fromString(ReadAll(Fixture)));
    LevelGenericParser::Instance().parseData(compiled, r->bytes);
    EXPECT_EQ(compiled.info.limit, fromFile.info.limit);
}

// The scripts "quest" and "common" each exist both beside the level and in the global folder, with
// different text, so the output shows which one was taken. Plain "quest(3)" takes the local file,
// and its argument does not become part of the chunk's name. "@common" and "use global" pass over
// the local file.
TEST_F(LevelCompilerTest, LocalBeforeGlobalAndGlobalOnlyWithAt) {
    level("data/levels/w1/a.match3", "quest(3)");
    level("data/levels/w1/b.match3", "@common");
    put("data/levels/w1/quest.lua", "-- use global common\nreturn 'local quest'\n");
    put("data/levels-script/quest.lua", "return 'global quest'");
    put("data/levels/w1/common.lua", "return 'local common'");
    // The Windows line end here comes out as a single "\n" in the compiled chunk.
    put("data/levels-script/common.lua", "return 'global common'\r\n");
    auto a = compile("w1/a.match3");
    ASSERT_TRUE(a->ok) << a->reason;
    // The used script stands before the script that uses it, so the main script comes last.
    EXPECT_EQ(Chunks(a->bytes),
              (Lines{"2 @common.lua: return 'global common'\n",
                     "1 w1/quest.lua: -- use global common\nreturn 'local quest'\n"}));
    // The level is given by its absolute path here, and by a path relative to data/levels above;
    // both are accepted.
    auto b = compile((root / "data/levels/w1/b.match3").string());
    ASSERT_TRUE(b->ok) << b->reason;
    EXPECT_EQ(Chunks(b->bytes), (Lines{"2 @common.lua: return 'global common'\n"}));
}

TEST_F(LevelCompilerTest, ModulesNameFilesAndSharedScriptsComeOnceFirst) {
    level("data/levels/l.match3", "main");
    // The header tries the edges of the "use" syntax: a blank line and an ordinary comment don't
    // end it, the space after the dashes may be missing, and spaces around the line are ignored. A
    // line with two names is not taken as a use. The first line of code ends the header, so "late"
    // is not pulled in although its file exists.
    put("data/levels/main.lua",
        "\n-- the level's script\n--use local ui.panel\n  -- use global tools  \n"
        "-- use global a b\nlocal x = 1\n-- use local late\n");
    // Both this script and the main one use "tools", yet it appears once in the output, ahead of
    // both. The dot in "ui.panel" becomes a folder separator.
    put("data/levels/ui/panel.lua", "-- use global tools\nreturn 1");
    put("data/levels-script/tools.lua", "return 2");
    put("data/levels/late.lua", "return 3");
    put("data/levels/pre.lua", std::string("\x1bLua\x53-- use local late", 17));
    auto r = compile("l.match3");
    ASSERT_TRUE(r->ok) << r->reason;
    const Lines chunks = Chunks(r->bytes);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0], "2 @tools.lua: return 2");
    EXPECT_EQ(chunks[1], "1 ui/panel.lua: -- use global tools\nreturn 1");
    EXPECT_EQ(chunks[2].substr(0, 11), "1 main.lua:");
    EXPECT_EQ(r->diagnostics, Lines{});

    level("data/levels/p.match3", "pre");
    auto pre = compile("p.match3");
    ASSERT_TRUE(pre->ok);
    EXPECT_EQ(Chunks(pre->bytes).size(), 1u) << "a precompiled chunk is not scanned";
}

TEST_F(LevelCompilerTest, MissingScriptIsADiagnosticAndTheLevelStillCompiles) {
    level("data/levels/l.match3", "main");
    put("data/levels/main.lua", "-- use local gone\nreturn 0");
    auto r = compile("l.match3");
    ASSERT_TRUE(r->ok) << r->reason;
    ASSERT_EQ(r->diagnostics.size(), 1u);
    const std::string levels = (root / "data/levels").string();
    // The diagnostic gives the path of uses that led to the missing script, then each place that
    // was tried. A local name is looked for beside the level first and in the global folder
    // second.
    EXPECT_EQ(r->diagnostics[0],
              "main script>main.lua (local gone)can't resolve dependency, candidates:\n\t" +
                  levels + "/gone.lua - no such file\n\t" + (root / "data/levels-script").string() +
                  "/gone.lua - no such file");
    EXPECT_EQ(Chunks(r->bytes).size(), 1u);
}

// In the first level the cycle does not include the main script: main.lua uses a, a uses b, and b
// uses a again. The message still starts at the main script and ends with the repeated name, so
// the way into the cycle can be read from it. A script that uses itself is the shortest cycle.
TEST_F(LevelCompilerTest, UseCycleFailsNamingTheChain) {
    level("data/levels/l.match3", "main");
    put("data/levels/main.lua", "-- use local a\n");
    put("data/levels/a.lua", "-- use local b\n");
    put("data/levels/b.lua", "-- use local a\n");
    level("data/levels/self.match3", "me");
    put("data/levels/me.lua", "-- use local me\n");
    auto r = compile("l.match3");
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->reason, "Script use cycle: main script > main.lua > a.lua > b.lua > a.lua");
    auto s = compile("self.match3");
    EXPECT_EQ(s->reason, "Script use cycle: main script > me.lua > me.lua");
}

TEST_F(LevelCompilerTest, ChainLongerThanTheSlotsCompiles) {
    level("data/levels/l.match3", "s0");
    // Each script from s0 to s38 uses the next one, and only s39 has none to wait for. Nothing can
    // be finished until the far end is reached, so scripts waiting for others must not keep the
    // rest from being compiled.
    for (int i = 0; i < 40; ++i)
        put("data/levels/s" + std::to_string(i) + ".lua",
            i + 1 < 40 ? "-- use local s" + std::to_string(i + 1) + "\n" : "return 0");
    auto r = compile("l.match3");
    ASSERT_TRUE(r->ok) << r->reason;
    const Lines chunks = Chunks(r->bytes);
    ASSERT_EQ(chunks.size(), 40u);
    // The deepest script comes first, because a script follows the ones it uses.
    EXPECT_EQ(chunks.front(), "1 s39.lua: return 0");
}

// These errors stop the whole compilation, unlike a missing script, which is only a diagnostic.
// The first call lacks its closing bracket, and in the second only a space follows the at sign.
TEST_F(LevelCompilerTest, FailuresOfTheLevelItself) {
    level("data/levels/open.match3", "quest(3");
    level("data/levels/empty.match3", "@ ");
    put("data/levels/bad.match3", "{ not a level");
    struct Case {
        std::string file, reason;
    };
    const Case cases[] = {
        {"open.match3", "expected ')' at the end of script call"},
        {"empty.match3", "empty module name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compile(c.file)->reason, c.reason) << c.file;
    // Finding the text at position 0 means the reason starts with it. The rest is left open, since
    // it carries the detail of the particular error.
    EXPECT_EQ(compile("bad.match3")->reason.rfind("Can't parse level file: ", 0), 0u);
    EXPECT_EQ(compile("none.match3")->reason.rfind("Can't read level file: ", 0), 0u);
}

TEST_F(LevelCompilerTest, CancelFailsOnceAndALaterCancelChangesNothing) {
    level("data/levels/l.match3", std::nullopt);
    auto result = std::make_shared<Result>();
    auto compiler = CompilerBuilder(root.string()).buildLevelCompiler();
    auto task = compiler->compile("l.match3", result);
    // Canceled before any frame has run, so the compilation can't have been completed by the
    // frames below.
    task->cancel();
    // Runs all 50 frames without stopping at the first answer, as compile() would. A success
    // arriving after the cancel would then raise the count to 2.
    for (int i = 0; i < 50; ++i)
        frame(0);
    EXPECT_EQ(result->calls, 1);
    EXPECT_EQ(result->reason, "User canceled");
    task->cancel();
    EXPECT_EQ(result->calls, 1);
}

TEST_F(LevelCompilerTest, DevelopmentProviderIndexesCompilesAndHashes) {
    level("data/levels/w1/1.match3", std::nullopt);
    level("data/levels/w2/2.match3", std::nullopt);
    // Level 3 is left out of the index because its folder contains a file named _ignore. Level 4
    // is left out for its upper-case extension, which is why its hash is refused as no_such_level
    // at the end.
    level("data/levels/skip/3.match3", std::nullopt);
    put("data/levels/skip/_ignore", "");
    level("data/levels/w1/4.MATCH3", std::nullopt);
    DevLevelProvider provider(CompilerBuilder(root.string()));

    using Reference = std::shared_ptr<const LevelReference>;
    auto ref = [](std::optional<std::string> id, std::optional<std::string> hash) {
        return std::make_shared<const LevelReference>(std::move(id), std::move(hash));
    };
    bool missingAnswered = false;
    const Reference missingRef = ref("3", std::nullopt);
    // The flag is checked without running a frame, so the answer must come inside the call, with
    // the same reference object.
    provider.resolveLevel(missingRef, [&](std::shared_ptr<kestrel::ByteArray> b, Reference r) {
        missingAnswered = !b && r == missingRef;
    });
    EXPECT_TRUE(missingAnswered) << "an id not in the index is answered at once";
    try {
        // A null reference throws here, while the chunked provider answers it with nothing.
        provider.resolveLevel(nullptr, [](std::shared_ptr<kestrel::ByteArray>, Reference) {
            ADD_FAILURE() << "no reference is not answered";
        });
        ADD_FAILURE() << "no reference is refused";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.toString(), "level-provider: invalid level reference");
    }

    std::shared_ptr<kestrel::ByteArray> bytes;
    Reference got;
    // The level is compiled on request, so the answer takes some frames. The hash in the returned
    // reference is the SHA-1 of the compiled bytes, not of the source file.
    provider.resolveLevel(ref("1", std::nullopt),
                          [&](std::shared_ptr<kestrel::ByteArray> b, Reference r) {
                              bytes = b;
                              got = r;
                          });
    for (int i = 0; i < 100 && !bytes; ++i)
        frame(0);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(*got, (LevelReference{"1", kestrel::SHA1::hexDigest(bytes->view())}));

    bool stale = false;
    const Reference staleRef = ref("2", "not-its-hash");
    // A hash that differs from the compiled level's gives no bytes and returns the reference
    // unchanged. The chunked provider behaves differently: it ignores an old hash and delivers the
    // version it has.
    provider.resolveLevel(staleRef, [&](std::shared_ptr<kestrel::ByteArray> b, Reference r) {
        stale = !b && r == staleRef;
    });
    auto missing = watch(provider.resolveLevelHash("4"));
    for (int i = 0; i < 100 && !stale; ++i)
        frame(0);
    EXPECT_TRUE(stale);
    EXPECT_FALSE(missing->success);
    EXPECT_EQ(messageOf(missing->value), "no_such_level");
}

#endif
