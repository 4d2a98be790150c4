// The facade of the native extension's contexts, the "admob" context over the scripted native
// half, and the scripted half's record.
#include "ane/TessaroANE.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ane/AdMobExtension.h"
#include "ane/utils/NativeScriptReader.h"
#include "error/Error.h"
#include "platform/headless/ScriptedNativeExtension.h"
#include "promise/PromiseTestFixture.h"

namespace kestrel {
namespace {

using platform::ScriptedNativeExtension;

// One admob context whose first open fails.
const char* const Record = R"({"contexts": {
    "admob": {
        "answers": {
            "initialize": [{"later": {"after": 10, "status": 1, "format": 0, "data": ""}}],
            "is_privacy_options_required": [{"value": true}, {"value": false}],
            "rewarded_load": [{"later": {"after": 5, "status": 1, "format": 1, "data": "true"}}],
            "rewarded_is_loaded": [{"value": "yes"}]
        },
        "status": [{"at": 20, "code": "rewarded_ad_status", "level": "clicked:ca-app/1:2"}]
    }
}})";

class TessaroANETest : public promise_testing::PromiseTest {
protected:
    ~TessaroANETest() override {
        // Wrappers go first, while the scripted half they were opened on still exists; native is
        // destroyed only after this body.
        TessaroANE::Instance().resetForTesting();
        platform::NativeExtension::install(previous);
    }
    ScriptedNativeExtension& install(const std::string& json) {
        native = std::make_unique<ScriptedNativeExtension>(NativeScriptReader::Read(json));
        previous = platform::NativeExtension::install(native.get());
        return *native;
    }

    std::unique_ptr<ScriptedNativeExtension> native;
    platform::NativeExtension* previous = platform::NativeExtension::Instance();
};

TEST_F(TessaroANETest, WithoutAnExtensionEveryGetterIsNull) {
    // With no extension a getter answers null and does not throw, so callers need a null check and
    // no handler for this case.
    platform::NativeExtension::install(nullptr);
    TessaroANE& ane = TessaroANE::Instance();
    EXPECT_EQ(ane.getAdMob(), nullptr);
    EXPECT_EQ(ane.getYandex(), nullptr);
    EXPECT_EQ(ane.getFirebase(), nullptr);
}

TEST_F(TessaroANETest, OneWrapperAndOneOpenPerServiceAndAFailedOpenIsTriedAgain) {
    // Refers to the object owned by native, so it may be used only until the next install replaces
    // that object.
    ScriptedNativeExtension& scripted =
        install(R"({"contexts": {"admob": {"open_error": "the SDK is missing", "answers": {}}}})");
    TessaroANE& ane = TessaroANE::Instance();
    try {
        ane.getAdMob();
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "the SDK is missing");
    }
    // A failed open is not remembered: asking again opens again and throws again, which makes the
    // count 2.
    EXPECT_THROW(ane.getAdMob(), Error);
    EXPECT_EQ(scripted.opens("admob"), 2);

    // No wrapper came out of the failed opens, so the next getter call opens its context on this
    // new script.
    install(Record);
    const auto first = ane.getAdMob();
    ASSERT_NE(first, nullptr);
    // The second ask must return the same wrapper without a second open.
    EXPECT_EQ(ane.getAdMob(), first);
    EXPECT_EQ(native->opens("admob"), 1);
}

TEST_F(TessaroANETest, EveryBuiltGetterMakesOneWrapperOverOneContextOfItsType) {
    install(R"({"contexts": {"ga": {}, "ironsrc": {}, "facebook": {}, "debug": {},
        "android-support": {}, "kochava": {}, "firebase": {}, "notification": {}, "vk": {},
        "ok": {}, "yandex": {}, "inapp": {}}})");
    TessaroANE& ane = TessaroANE::Instance();
    // The getters return pointers to different types, so each is wrapped to give a plain address.
    // The addresses are only compared, never read through.
    struct Getter {
        const char* type;
        std::function<const void*()> ask;
    };
    const std::vector<Getter> getters = {
        {"ga", [&] { return static_cast<const void*>(ane.getGA().get()); }},
        {"ironsrc", [&] { return static_cast<const void*>(ane.getIronsrc().get()); }},
        {"facebook", [&] { return static_cast<const void*>(ane.getFacebook().get()); }},
        {"debug", [&] { return static_cast<const void*>(ane.getDebug().get()); }},
        {"inapp", [&] { return static_cast<const void*>(ane.getInApp().get()); }},
        {"android-support",
         [&] { return static_cast<const void*>(ane.getAndroidSupport().get()); }},
        {"kochava", [&] { return static_cast<const void*>(ane.getKochava().get()); }},
        {"firebase", [&] { return static_cast<const void*>(ane.getFirebase().get()); }},
        {"notification", [&] { return static_cast<const void*>(ane.getNotifications().get()); }},
        {"vk", [&] { return static_cast<const void*>(ane.getVK().get()); }},
        {"ok", [&] { return static_cast<const void*>(ane.getOK().get()); }},
        {"yandex", [&] { return static_cast<const void*>(ane.getYandex().get()); }},
    };
    for (const Getter& g : getters) {
        const void* first = g.ask();
        EXPECT_NE(first, nullptr) << g.type;
        EXPECT_EQ(g.ask(), first) << g.type;
        // The count backs up the address check: a wrapper dropped and made anew could land at the
        // same address, but it would need a second open.
        EXPECT_EQ(native->opens(g.type), 1) << g.type;
    }
    // Without the extension every getter is null again, wrappers made before or not.
    platform::NativeExtension::install(nullptr);
    // Facebook, VK and debug already have wrappers from the loop above, so this shows that a
    // getter looks at the installed extension first and does not hand out a kept wrapper.
    for (const auto& ask : std::vector<std::function<bool()>>{
             [&] { return ane.getFacebook() == nullptr; }, [&] { return ane.getVK() == nullptr; },
             [&] { return ane.getDebug() == nullptr; }})
        EXPECT_TRUE(ask());
}

TEST_F(TessaroANETest, TheAdMobContextCallsItsNativeFunctionsAndSplitsItsStatusEvents) {
    install(Record);
    auto admob = TessaroANE::Instance().getAdMob();
    std::vector<std::string> statuses;
    admob->setAdStatusCallback(
        [&](const std::string& type, const std::string& block, const std::string& status) {
            // The separators make an empty block visible, as in "inter||closed".
            statuses.push_back(type + "|" + block + "|" + status);
        });
    std::vector<std::string> logged;
    admob->set_logger([&](const std::string& text) { logged.push_back(text); });

    bool initialized = false;
    // The script answers this call after 10 and the load below after 5, so both listeners have run
    // once frame(10) returns.
    admob->initialize()->listen([&](bool ok, const Value&) { initialized = ok; });
    Value loaded;
    admob->rewardedLoad("ca-app/1")->listen([&](bool, const Value& v) { loaded = v; });
    // The script lists two answers for this function, and they are used in order, true and then
    // false.
    EXPECT_TRUE(admob->isPrivacyOptionsRequired());
    EXPECT_FALSE(admob->isPrivacyOptionsRequired());
    try {
        // The script answers with the text "yes", which must be refused by type and not read as
        // true.
        admob->rewardedIsLoaded("ca-app/1");
        ADD_FAILURE() << "a text taken as a boolean";
    } catch (const TypeError& e) {
        EXPECT_STREQ(e.what(), "rewarded_is_loaded answered String, not a boolean");
    }
    // The script has no answer for this call, so it raises an error.
    EXPECT_THROW(admob->interstitialShow("x"), Error);
    frame(10);
    EXPECT_TRUE(initialized);
    EXPECT_EQ(loaded, Value(true));
    // Brings the total to 20, the time of the scripted status event. Its level
    // "clicked:ca-app/1:2" is split at the first colon only: the status is clicked and the block
    // keeps its own colon as ca-app/1:2.
    frame(10);
    // The part of the code before "_ad_status" gives the type, here inter, and a level without a
    // colon is all status with an empty block.
    native->emit("admob", "inter_ad_status", "closed");
    native->emit("admob", "other_status", "1");
    EXPECT_EQ(statuses, (std::vector<std::string>{"rewarded|ca-app/1:2|clicked", "inter||closed"}));
    // Handled events leave no line here, and the level of the unknown one is logged in full.
    EXPECT_EQ(logged,
              std::vector<std::string>{"unknown status dispatched: 'other_status' with '1'"});
    // The five are initialize, rewarded_load, the two privacy questions and rewarded_is_loaded.
    // The refused interstitialShow call adds none.
    ASSERT_EQ(native->calls().size(), 5u);
    EXPECT_EQ(native->calls()[1].name, "rewarded_load");
    ASSERT_EQ(native->calls()[1].args.size(), 1u);
    EXPECT_EQ(native->calls()[1].args[0].text, "ca-app/1");
}

// Each message starts with the path to the refused spot, with list positions counted from 0, so
// f[0].bytes[0] is the first byte of the first answer of f.
TEST_F(TessaroANETest, TheScriptRecordNamesWhatItRefuses) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The values sit just outside what is allowed where there is a range: 256 is the first number
    // too large for a byte, and -1 is the first whole number below 0. The empty answer {} fails
    // because it names none of the possible kinds.
    const Case cases[] = {
        {R"({"contexts": {"admob": {"answers": {"f": [{"value": {"a": 1}}]}}}})",
         "native script contexts.admob.answers.f[0].value: Object cannot cross the bridge"},
        {R"({"contexts": {"admob": {"answers": {"f": [{}]}}}})",
         "native script contexts.admob.answers.f[0]: needs exactly one of value, bytes, bitmap, "
         "error, later, never"},
        {R"({"contexts": {"admob": {"status": [{"at": -1, "code": "c", "level": "l"}]}}})",
         "native script contexts.admob.status[0].at: not a whole number from 0 to 10^12"},
        {R"({"contexts": {"admob": {"answers": {"f": [{"bytes": [256]}]}}}})",
         "native script contexts.admob.answers.f[0].bytes[0]: not a byte"},
        {R"({"contexts": []})", "native script contexts: not an object"},
    };
    for (const Case& c : cases) {
        try {
            // Reading alone must refuse the script, so nothing is installed and no context is
            // opened.
            NativeScriptReader::Read(c.json);
            ADD_FAILURE() << c.json;
        } catch (const Error& e) {
            // Compares the whole message, so rewording an error in the reader means changing this
            // table too.
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

}  // namespace
}  // namespace kestrel
