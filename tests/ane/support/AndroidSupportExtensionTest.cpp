// The "android-support" context over the scripted native half: load ids, the advertising id,
// the update check and its parse, the install status and the order of the share arguments.
#include "ane/support/AndroidSupportExtension.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../ScriptedContextTest.h"
#include "ane/ANEError.h"
#include "error/Error.h"

namespace kestrel {
namespace {

// Exercises file and image loads, the advertising id, the update check, sharing and the plain
// getters of one context. A load is a handshake: C++ sends an id with the path, the native half
// reports that id in a status, and a later frame fetches the data by id and runs the callback. The
// tests therefore alternate load calls, emit and frame, and the order matters because both ids and
// scripted answers are handed out in sequence. The update check resolves futures, and its result
// is read by UpdateInfo::Parse, which is also tested on its own.
const char* const SupportScript = R"({"contexts": {"android-support": {
    "answers": {
        "initialize": [{"value": null}],
        "query_adid": [{"value": null}],
        "load_file": [{"value": null}],
        "load_webp": [{"value": null}],
        "get_file_data": [{"bytes": [104, 105]}, {"error": "gone"}, {"bytes": [33]}],
        "get_webp_bitmap": [{"bitmap": {"width": 2, "height": 3}}],
        "check_updates": [
            {"later": {"after": 5, "status": 0, "format": 0, "data": "store unreachable"}},
            {"later": {"after": 5, "status": 1, "format": 1,
                       "data": "{\"update_available\": \"available\", \"versionCode\": 41}"}},
            {"later": {"after": 5, "status": 1, "format": 1, "data": "[1]"}}],
        "share": [{"value": null}],
        "get_files_path": [{"value": "/data/files"}, {"value": 7}],
        "get_country_code": [{"value": "de"}, {"error": "no SIM"}]
    },
    "status": [{"at": 1, "code": "init", "level": ""}]
}}})";

class AndroidSupportExtensionTest : public ane_testing::ScriptedContextTest {
protected:
    AndroidSupportExtensionTest() {
        install(SupportScript);
        // Taken after the script is installed, so every test starts with a context whose calls
        // meet the scripted answers.
        support = TessaroANE::Instance().getAndroidSupport();
    }

    struct Loads {
        std::vector<std::string> heard;
    };
    // A file load whose outcome lands in heard as "<path> ok <bytes>" or "<path> failed <why>".
    void load(const std::string& path) {
        // Both callbacks copy the path, because they run from a later emit or frame, after load
        // has returned. They also keep this, so the fixture has to outlive its pending loads.
        support->loadFile(
            path,
            [this, path](const ByteArray& bytes) {
                loads.heard.push_back(path + " ok " + bytes.toString());
            },
            [this, path](const std::string& why) {
                loads.heard.push_back(path + " failed " + why);
            });
    }

    std::shared_ptr<IAndroidSupport> support;
    Loads loads;
};

TEST_F(AndroidSupportExtensionTest, LoadIdsComeBackOnlyAfterTheirDataWasTaken) {
    load("a");
    load("b");
    load("c");
    EXPECT_EQ(calls("android-support"),
              (std::vector<std::string>{R"(load_file(0, "a"))", R"(load_file(1, "b"))",
                                        R"(load_file(2, "c"))"}));
    // Results may come in any order: load 1 is reported before load 0, and each outcome still
    // reaches its own callback.
    emit("android-support", "load_file_result", R"({"id": 1, "error": "no such entry"})");
    emit("android-support", "load_file_result", R"({"id": 0})");
    // Taken on a later pass, not inside the status handling; a failure says so at once.
    EXPECT_EQ(loads.heard, std::vector<std::string>{"b failed no such entry"});
    const std::vector<std::string> names = native->callNames("android-support");
    // The success status for id 0 has been handled, yet its bytes have not been asked for.
    // Fetching waits for the frame below.
    EXPECT_EQ(std::count(names.begin(), names.end(), "get_file_data"), 0);
    frame();
    // The scripted bytes 104 and 105 are the text "hi".
    EXPECT_EQ(loads.heard, (std::vector<std::string>{"b failed no such entry", "a ok hi"}));
    // 0 is free again; 1 failed and is never handed out again.
    load("d");
    // "d" gets 0 back. "e" gets 3, because 1 is retired after its failure and 2 still belongs to
    // "c", which has had no result.
    load("e");
    // A result for a load that is not pending, and an unreadable one, change nothing.
    emit("android-support", "load_file_result", R"({"id": 1})");
    // Cut-off JSON is ignored and does not throw out of the status handling.
    emit("android-support", "load_file_result", "{id");
    const std::vector<std::string> all = calls("android-support");
    // The two loads are still the latest calls, so neither stray status led to a native call.
    EXPECT_EQ(std::vector<std::string>(all.end() - 2, all.end()),
              (std::vector<std::string>{R"(load_file(0, "d"))", R"(load_file(3, "e"))"}));
    // Counts the whole test: the data of id 0 was taken once, for "a". The new load "d" under the
    // same id has had no result yet.
    EXPECT_EQ(std::count(all.begin(), all.end(), "get_file_data(0)"), 1);
}

TEST_F(AndroidSupportExtensionTest, TakingTheDataFailsTheLoadOnceAndItsIdStaysOut) {
    load("a");
    emit("android-support", "load_file_result", R"({"id": 0})");
    frame();
    // The first load had to finish for two reasons: it used up the good answer, so this one meets
    // the scripted error, and it gave back id 0.
    load("b");  // id 0 again
    emit("android-support", "load_file_result", R"({"id": 0})");
    frame();  // "get_file_data" answers an error
    load("c");
    // The reason names the native call that failed, followed by the native text. It goes to the
    // failure callback and is not thrown.
    EXPECT_EQ(loads.heard,
              (std::vector<std::string>{"a ok hi", "b failed get_file_data failed: gone"}));
    // Id 0 was given back after "a" but not after "b", whose data could not be taken, so the next
    // load gets 1.
    EXPECT_EQ(calls("android-support").back(), R"(load_file(1, "c"))");
}

TEST_F(AndroidSupportExtensionTest, AWebpLoadGivesTheDecodedBitmap) {
    std::vector<int32_t> sizes;
    support->loadWebp(
        "/x.webp",
        [&](const Bitmap& b) {
            sizes = {b.width, b.height};
        },
        [](const std::string& why) { ADD_FAILURE() << why; });
    // Images have their own result status and are fetched with "get_webp_bitmap", but the id and
    // the frame in between work as for files.
    emit("android-support", "load_webp_result", R"({"id": 0})");
    frame();
    EXPECT_EQ(sizes, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(calls("android-support").back(), "get_webp_bitmap(0)");
}

TEST_F(AndroidSupportExtensionTest, TheFirstAdidAnswersEveryWaitingRequestInOrder) {
    std::vector<std::string> heard;
    support->queryADID([&](const std::string& id) { heard.push_back("first " + id); });
    support->queryADID([&](const std::string& id) { heard.push_back("second " + id); });
    // Each request makes a native call of its own, even while one is pending. The Firebase token
    // query shares a single call instead.
    EXPECT_EQ(calls("android-support"), (std::vector<std::string>{"query_adid()", "query_adid()"}));
    emit("android-support", "adid", "ad-1");
    // The first answer emptied the waiting list, so the second id reaches nobody and the list
    // below stays at two entries.
    emit("android-support", "adid", "ad-2");
    EXPECT_EQ(heard, (std::vector<std::string>{"first ad-1", "second ad-1"}));
}

TEST_F(AndroidSupportExtensionTest, InitialisationLogsAndCallsBack) {
    std::vector<std::string> logged;
    int inits = 0;
    support->initialize([&](const std::string& m) { logged.push_back(m); }, [&] { ++inits; });
    // The script itself sends "init" at frame 1, so no emit is needed. initialize has to come
    // first, so that the logger and the callback are there to hear it.
    frame();
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(logged, std::vector<std::string>{"initialized"});
    EXPECT_EQ(calls("android-support").front(), "initialize()");
}

TEST_F(AndroidSupportExtensionTest, TheInstallStatusIsUnknownUntilReported) {
    EXPECT_EQ(support->getInstallStatus(), "unknown");
    emit("android-support", "update_status", R"({"status_code": "downloading"})");
    EXPECT_EQ(support->getInstallStatus(), "downloading");
    // Without a "status_code" the report is ignored and the last known status stands.
    emit("android-support", "update_status", R"({"code": 1})");
    EXPECT_EQ(support->getInstallStatus(), "downloading");
}

TEST_F(AndroidSupportExtensionTest, TheUpdateCheckFailsWithTheNativeReasonOrGivesTheParsedInfo) {
    std::vector<std::pair<bool, Value>> outcomes;
    // All three checks are started before any is answered, and each takes the next scripted
    // answer. The outcomes arrive in the order of the calls.
    for (int i = 0; i < 3; ++i)
        support->checkUpdates()->listen(
            [&](bool ok, const Value& data) { outcomes.emplace_back(ok, data); });
    // The answers are due after 5 frames, so 10 are enough for all three.
    frame(10);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_FALSE(outcomes[0].first);
    EXPECT_EQ(outcomes[0].second, Value("store unreachable"));
    ASSERT_TRUE(outcomes[1].first);
    auto info = outcomes[1].second.objectAs<UpdateInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->availability, std::optional<std::string>("available"));
    EXPECT_EQ(info->versionCode, 41);
    // The answer held just the availability and the version code. Missing flags read as false and
    // a missing priority as 0.
    EXPECT_FALSE(info->allowedFlexible);
    EXPECT_FALSE(info->allowedImmediate);
    EXPECT_EQ(info->priority, 0);
    // The native half reported success here, but "[1]" is not an object. A failed parse turns the
    // outcome into a failure that carries an Error, unlike the plain text of the first one.
    EXPECT_FALSE(outcomes[2].first);
    const auto* error = outcomes[2].second.errorAs<Error>();
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error->what(), "update information: the answer is not an object");
}

// Needs no fixture, since Parse is static and works on a plain value.
TEST(UpdateInfoTest, ParseFillsWhatIsMissingAndRefusesWrongKindsNamingTheField) {
    const auto empty = UpdateInfo::Parse(Record{});
    EXPECT_EQ(empty->availability, std::nullopt);
    EXPECT_FALSE(empty->allowedFlexible);
    EXPECT_EQ(empty->versionCode, 0);
    const auto full = UpdateInfo::Parse(Record{{"update_available", "in_progress"},
                                               {"flexible", true},
                                               {"immediate", true},
                                               {"versionCode", -3},
                                               {"priority", 5}});
    EXPECT_EQ(full->availability, std::optional<std::string>("in_progress"));
    EXPECT_TRUE(full->allowedFlexible);
    EXPECT_TRUE(full->allowedImmediate);
    // Negative numbers are accepted; the check concerns whole numbers and the 32-bit range, not
    // the sign.
    EXPECT_EQ(full->versionCode, -3);
    EXPECT_EQ(full->priority, 5);
    struct Case {
        Value answer;
        const char* error;
    };
    // Wrong kind and wrong content are told apart: "later" is a text but not a known availability,
    // while 1 is no text at all. 1.5 is not whole, and 4294967296 is whole but equals 2 to the
    // power of 32, so it does not fit in 32 bits.
    for (const Case& c : {
             Case{Value("available"), "update information: the answer is not an object"},
             Case{Record{{"update_available", "later"}},
                  "update information: unknown availability \"later\""},
             Case{Record{{"update_available", 1}},
                  "update information: \"update_available\" is not a text"},
             Case{Record{{"flexible", "yes"}}, "update information: \"flexible\" is not a flag"},
             Case{Record{{"versionCode", 1.5}},
                  "update information: \"versionCode\" is not a 32-bit whole number"},
             Case{Record{{"priority", 4294967296.0}},
                  "update information: \"priority\" is not a 32-bit whole number"},
         }) {
        try {
            UpdateInfo::Parse(c.answer);
            ADD_FAILURE() << c.error;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST_F(AndroidSupportExtensionTest, ShareSendsTheProviderLastAndErrorAnswersAreRaised) {
    // The provider is the fourth argument in C++ but the last one in the native call. All of these
    // are texts, so a mix-up would still compile, and the full recorded call is compared for that
    // reason.
    support->share("Share with", "Subject", "Message", "com.zandol.gemvale.file_provider",
                   "/files/a.jpg", "image/jpeg");
    EXPECT_EQ(calls("android-support").back(),
              R"(share("Share with", "Subject", "Message", "/files/a.jpg", "image/jpeg", )"
              R"("com.zandol.gemvale.file_provider"))");
    EXPECT_EQ(support->getFilesPath(), "/data/files");
    // The second scripted answer is the number 7. An answer that is not a text gives an empty one
    // and does not throw.
    EXPECT_EQ(support->getFilesPath(), "");
    EXPECT_EQ(support->getCountryCode(), "de");
    try {
        // Here the script answers with an error, not a value of the wrong kind. It is thrown to
        // the caller as an ANEError carrying the native text without a prefix.
        support->getCountryCode();
        ADD_FAILURE() << "the error answer was taken";
    } catch (const ANEError& e) {
        EXPECT_STREQ(e.what(), "no SIM");
    }
}

}  // namespace
}  // namespace kestrel
