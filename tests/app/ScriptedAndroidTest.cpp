// The developer builds' Android run: the Android system record and the script read from its
// file, whose unscripted functions answer null and are logged.
#include "app/ScriptedAndroid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "app/Platform.h"
#include "error/Error.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

// Writes the text into the test's temporary directory and returns the path; the caller removes the
// file. The stream is a temporary, so the file is flushed and closed at the end of that statement,
// before the path is handed out.
std::string Written(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(ScriptedAndroidTest, TheSystemRecordIsDetectedAsAndroid) {
    const Platform platform = Platform::Detect(ScriptedAndroid::System());
    EXPECT_TRUE(platform.isAndroid());
    EXPECT_TRUE(platform.isMobile());
}

TEST(ScriptedAndroidTest, ABadFileIsRefusedNamingTheFileAndTheKey) {
    // The code is a number where a text is expected, so the message has to lead down to the
    // element: contexts.vk.status[0].code.
    const std::string bad =
        Written("bad-script.json", R"({"contexts": {"vk": {"status": [{"at": 1, "code": 2}]}}})");
    const std::string missing = ::testing::TempDir() + "no-such-script.json";
    struct Case {
        std::string file;
        std::string error;
    };
    for (const Case& c : {Case{bad, bad + ": native script contexts.vk.status[0].code: not a text"},
                          Case{missing, missing + ": cannot be read"}}) {
        try {
            ScriptedAndroid::ReadScript(c.file);
            // Records the failure without leaving the loop, so the other case is still checked.
            ADD_FAILURE() << c.file;
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
    std::remove(bad.c_str());
}

TEST(ScriptedAndroidTest, OpensAndUnscriptedFunctionsAreLoggedAndAnswerNull) {
    const std::string file = Written("script.json", R"({"contexts": {"debug": {}}})");
    // The debug context is scripted but empty, which makes crash an unscripted function in a known
    // context.
    platform::ScriptedNativeExtension native(ScriptedAndroid::ReadScript(file));
    // The capture starts after the script has been read, so the two lines expected below come from
    // open and call.
    testing_support::LogCapture log;
    auto context = native.open("com.tessaro.ane.tessaroane", "debug");
    EXPECT_EQ(context->call("crash", {}).kind, platform::NativeValue::Kind::Null);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text, "Context 'debug' opened");
    EXPECT_EQ(log.lines[1].text, "Unscripted native function crash of 'debug' answered null");
    // A call without a scripted answer is still recorded under its context.
    EXPECT_EQ(native.callNames("debug"), std::vector<std::string>{"crash"});
    std::remove(file.c_str());
}

}  // namespace
}  // namespace kestrel
