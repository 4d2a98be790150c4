/*
 * Checks that a Lua hotfix from a JSON runtime configuration reaches its receiver only when its
 * signature and build range fit, and that a refused one leaves a warning instead. Helpers sign a
 * message and wrap it in a configuration; the fixture serves that over HTTP, points the static
 * fetcher at it and runs frames until the answer is handled. A Lua function collects what it is
 * given in the global got. The HotfixOfTest cases call the parsing functions directly, without
 * server or Lua.
 */
#include "match3/app/utils/HotfixFetcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Base64.h"
#include "error/Error.h"
#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "net/HttpTestSupport.h"
#include "support/Ed25519Signer.h"
#include "support/LogCapture.h"

using http_testing::HttpTest;
using kestrel::LuaContext;
using match3::HotfixFetcher;

namespace {

// The fetcher is given Maker's public key; Stranger's signatures are just as well formed and still
// have to be refused.
const testsupport::Ed25519Signer Maker(3);
const testsupport::Ed25519Signer Stranger(4);

std::string B64(const uint8_t* bytes, size_t n) {
    std::string out;
    kestrel::Base64::append(out, bytes, n);
    return out;
}

std::string MakerKey() {
    return B64(Maker.publicKey.data(), Maker.publicKey.size());
}

std::string Signature(const testsupport::Ed25519Signer& signer, const std::string& text) {
    const auto s = signer.sign(text);
    return B64(s.data(), s.size());
}

// A JSON text with the string escaped enough for the fixtures' texts.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // A quote or backslash gets a backslash and is then appended below; a line break is
        // replaced whole, since JSON allows no raw one in a string. Other control characters pass
        // unescaped.
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// The build the fetcher runs as in these tests.
constexpr const char* Build = "1.275.612";

// The signed form binds the build range to the text.
std::string SignedMessage(const std::string& lowest, const std::string& highest,
                          const std::string& hotfix) {
    // For x = 1 and the default range this gives four lines: gemvale-hotfix/1, 1.275.600,
    // 1.275.612, x = 1. The hotfix comes last, so its own line breaks can't be taken for
    // separators.
    return "gemvale-hotfix/1\n" + lowest + "\n" + highest + "\n" + hotfix;
}

// The signature is not checked against the other arguments, so a test can pair it with a text or
// range it was not made for.
std::string Configuration(const std::string& hotfix, const std::string& lowest,
                          const std::string& highest, const std::string& signature) {
    return "{\"lua_hotfix\": " + Quoted(hotfix) + ", \"lua_hotfix_builds\": [" + Quoted(lowest) +
           ", " + Quoted(highest) + "], \"lua_hotfix_sig\": " + Quoted(signature) +
           ", \"other\": 1}";
}

// A configuration of the hotfix signed for the builds lowest to highest.
std::string Signed(const std::string& hotfix, const std::string& lowest = "1.275.600",
                   const std::string& highest = "1.275.612",
                   const testsupport::Ed25519Signer& signer = Maker) {
    return Configuration(hotfix, lowest, highest,
                         Signature(signer, SignedMessage(lowest, highest, hotfix)));
}

class HotfixFetcherTest : public HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it is asked for here before
        // server is used.
        if (IsSkipped())
            return;
        lua = std::make_unique<LuaContext>("application");
        HotfixFetcher::Configure({server->base() + "/runtime-config.json", MakerKey(), Build});
    }
    // The configuration is static and would otherwise carry this test's server address and key
    // into the next one.
    void TearDown() override { HotfixFetcher::Configure({}); }

    // A receiver that appends what it gets to the global `got`.
    std::shared_ptr<kestrel::LuaReference> receiver(const std::string& tag) {
        // The chunk returns the function, the reference keeps it, and the pop restores the stack's
        // height. The tag lands inside a Lua string literal, so it must hold no quote or
        // backslash. With tag a and text v, got grows by "a:v;".
        lua->loadNamedString("=receiver", "return function(text) got = (got or '') .. '" + tag +
                                              ":' .. text .. ';' end");
        lua->call(0, 1);
        auto ref = lua->toReference(-1);
        lua->pop(1);
        return ref;
    }
    std::string got() {
        lua->getGlobal("got");
        std::string text = lua->isString(-1) ? *lua->toString(-1) : "(nothing)";
        lua->pop(1);
        return text;
    }
    // Runs frames until the fetch's load has finished and its promise settled.
    void settle() {
        // An idle client only means that the load is over; the promise may need further frames to
        // reach the receiver.
        runUntil([&] { return client.active() == 0; });
        for (int i = 0; i < 5; ++i)
            frame(0);
    }

    std::unique_ptr<LuaContext> lua;
    testing_support::LogCapture log;
};

}  // namespace

TEST_F(HotfixFetcherTest, AVerifiedHotfixReachesTheFunctionAsItsText) {
    // Quotes, a line break and two-byte UTF-8 letters would show a slip in unescaping. The t after
    // the hex escape is no hex digit and so ends it.
    const std::string hotfix = "print(\"fixed\")\n-- \xC3\xA9t\xC3\xA9";
    server->serve("/runtime-config.json", Signed(hotfix));
    HotfixFetcher::FetchWithCallback(receiver("a"));
    EXPECT_EQ(got(), "(nothing)") << "nothing is called inside the fetch";
    settle();
    EXPECT_EQ(got(), "a:" + hotfix + ";");
    for (const auto& line : log.lines)
        EXPECT_NE(line.sender, "hotfix") << line.text;
}

TEST_F(HotfixFetcherTest, NoHotfixCallsNothingAndLogsNothing) {
    // None of these answers has a range or a signature, yet no warning may come: whether there is
    // a hotfix at all must be decided before either is asked for. The third text becomes white
    // space once its JSON escapes are parsed.
    for (const std::string& answer : {std::string("{}"), std::string("{\"lua_hotfix\": \"\"}"),
                                      std::string("{\"lua_hotfix\": \" \\t\\r\\n \"}"),
                                      std::string("{\"lua_hotfix\": null}")}) {
        server->serve("/runtime-config.json", answer);
        HotfixFetcher::FetchWithCallback(receiver("x"));
        settle();
        EXPECT_EQ(got(), "(nothing)") << answer;
    }
    for (const auto& line : log.lines)
        EXPECT_NE(line.sender, "hotfix") << line.text;
}

TEST_F(HotfixFetcherTest, WhatDoesNotVerifyOrArriveIsDroppedWithTheWarning) {
    const std::string hotfix = "x = 1";
    struct Case {
        std::string answer;
        int status;
        std::string key;
        std::string warning;
    };
    const std::string key = MakerKey();
    // Some entries are genuinely signed by Maker and refused for their range alone: one ends at
    // 1.275.611, just below Build, one starts above it at 1.276.0, and 1.275 lacks its third
    // number. The text signed alone gets the range message, so a range is required before the
    // signature is verified. AAAA is valid Base64 for three bytes. The oversized answer holds
    // MaxAnswerBytes spaces, and the text around them takes it over the limit.
    const Case cases[] = {
        {"not json", 200, key, "Failed to load hotfix data: invalid JSON at byte 1"},
        {"[1, 2]", 200, key,
         "Failed to load hotfix data: the runtime configuration is not a JSON object"},
        {"{\"lua_hotfix\": \"x = 1\", \"lua_hotfix_builds\": [\"1.0.0\", \"9.0.0\"]}", 200, key,
         "Failed to load hotfix data: the hotfix has no signature"},
        {Signed(hotfix, "1.275.600", "1.275.612", Stranger), 200, key,
         "Failed to load hotfix data: the hotfix signature does not verify"},
        {Configuration("x = 2", "1.275.600", "1.275.612",
                       Signature(Maker, SignedMessage("1.275.600", "1.275.612", hotfix))),
         200, key, "Failed to load hotfix data: the hotfix signature does not verify"},
        // The range is signed with the text: widened, the signature no longer verifies.
        {Configuration(hotfix, "1.275.600", "9.0.0",
                       Signature(Maker, SignedMessage("1.275.600", "1.275.612", hotfix))),
         200, key, "Failed to load hotfix data: the hotfix signature does not verify"},
        // The text alone signed, as before the range was bound to it.
        {"{\"lua_hotfix\": \"x = 1\", \"lua_hotfix_sig\": " + Quoted(Signature(Maker, hotfix)) +
             "}",
         200, key,
         "Failed to load hotfix data: the hotfix names no build range (a list of the lowest and "
         "the highest version)"},
        {Configuration(hotfix, "1.275.600", "1.275.611",
                       Signature(Maker, SignedMessage("1.275.600", "1.275.611", hotfix))),
         200, key,
         "Failed to load hotfix data: the hotfix is for the builds 1.275.600 to 1.275.611, not "
         "for 1.275.612"},
        {Signed(hotfix, "1.276.0", "1.280.0"), 200, key,
         "Failed to load hotfix data: the hotfix is for the builds 1.276.0 to 1.280.0, not for "
         "1.275.612"},
        {Signed(hotfix, "1.275", "1.280.0"), 200, key,
         "Failed to load hotfix data: the hotfix build range holds \"1.275\", not a version "
         "major.minor.patch"},
        {Configuration(hotfix, "1.275.600", "1.275.612", "AAAA"), 200, key,
         "Failed to load hotfix data: the hotfix signature has 3 bytes, not 64"},
        {Configuration(hotfix, "1.275.600", "1.275.612", "%%"), 200, key,
         "Failed to load hotfix data: the hotfix signature is not Base64: "},
        {Signed(hotfix), 200, "",
         "Failed to load hotfix data: the build has no key to verify a hotfix with"},
        {"{\"lua_hotfix\": \"x = 1\"," + std::string(HotfixFetcher::MaxAnswerBytes, ' ') + "}", 200,
         key, "Failed to load hotfix data: the runtime configuration has more than 1048576 bytes"},
        {"gone", 404, key, "Failed to load hotfix data: "},
    };
    for (const Case& c : cases) {
        // Without this the previous case's warning would be counted too. The Lua state is not
        // renewed, so a hotfix wrongly delivered in one case also fails the later ones.
        log.lines.clear();
        server->serve("/runtime-config.json", {c.status, c.answer, {}});
        HotfixFetcher::Configure({server->base() + "/runtime-config.json", c.key, Build});
        HotfixFetcher::FetchWithCallback(receiver("x"));
        settle();
        EXPECT_EQ(got(), "(nothing)") << c.warning;
        std::vector<testing_support::CapturedLine> warnings;
        for (const auto& line : log.at("warning"))
            if (line.sender == "hotfix")
                warnings.push_back(line);
        ASSERT_EQ(warnings.size(), 1u) << c.warning;
        // Searching backwards from position 0 can match only at the start, so this tests a prefix;
        // the Base64 and 404 entries leave out the detail that follows.
        EXPECT_EQ(warnings[0].text.rfind(c.warning, 0), 0u) << warnings[0].text;
    }
}

TEST_F(HotfixFetcherTest, WithoutAnAddressNothingIsFetched) {
    HotfixFetcher::Configure({"", MakerKey(), Build});
    HotfixFetcher::FetchWithCallback(receiver("x"));
    settle();
    EXPECT_EQ(got(), "(nothing)");
    ASSERT_FALSE(log.at("warning").empty());
    EXPECT_EQ(log.at("warning").back().text,
              "Failed to load hotfix data: the build has no runtime configuration address");
}

TEST_F(HotfixFetcherTest, EachFetchLoadsTheFileAndCallsItsOwnFunction) {
    server->serve("/runtime-config.json", Signed("v"));
    HotfixFetcher::FetchWithCallback(receiver("first"));
    HotfixFetcher::FetchWithCallback(receiver("second"));
    settle();
    // The answers may arrive in either order, so each part is looked for on its own; the total of
    // 17 characters then rules out a third call.
    const std::string text = got();
    EXPECT_NE(text.find("first:v;"), std::string::npos) << text;
    EXPECT_NE(text.find("second:v;"), std::string::npos) << text;
    EXPECT_EQ(text.size(), std::string("first:v;second:v;").size());
    EXPECT_EQ(server->requestCount("/runtime-config.json"), 2u);
}

TEST_F(HotfixFetcherTest, AHotfixArrivingAfterAReloadIsIgnored) {
    server->serve("/runtime-config.json", Signed("late = true"));
    HotfixFetcher::FetchWithCallback(receiver("old"));
    // Destroys the context before settle() runs the frames that deliver the answer. lua is null
    // from here on, so got() can't be asked and the log has to serve as evidence.
    lua.reset();
    settle();
    for (const auto& line : log.lines)
        EXPECT_NE(line.sender, "hotfix") << line.text;
}

TEST_F(HotfixFetcherTest, AFailingReceiverIsReportedUnderTheHotfixContext) {
    server->serve("/runtime-config.json", Signed("v"));
    // The table is empty, so t[text] is nil and calling it raises an error, which has to end in
    // the log.
    lua->loadNamedString("=receiver", "return function(text) local t = {} t[text]() end");
    lua->call(0, 1);
    auto ref = lua->toReference(-1);
    lua->pop(1);
    HotfixFetcher::FetchWithCallback(ref);
    settle();
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text.rfind("Lua error in hotfix:\n", 0), 0u) << errors[0].text;
    EXPECT_NE(errors[0].text.find("attempt to call a nil value"), std::string::npos)
        << errors[0].text;
}

// Configurations signed by another implementation (tests/tools/runtime_config_seeds.py, with
// Python's cryptography, the seeds of fuzz/corpus/runtime_config): the good one verifies for the
// builds of its range only; the old payload, which signed the text alone, and the one for other
// builds are refused.
TEST(HotfixOfTest, HotfixesSignedElsewhereVerifyForTheirBuildsOnly) {
    // This data can't be remade here: a changed byte in the key, the text or the signed form makes
    // the good signature fail. As SignedMessage is not used, changing that form in helper and
    // fetcher alike still shows up.
    const std::string key = "bnoc3Smwt4/ROvTFWY/v9O8qlxZuPKby5Pv8zYBQW/E=";
    const std::string hotfix = "patched = (patched or 0) + 1\n-- d\xC3\xA9j\xC3\xA0\n";
    const std::string good =
        "4c10fE21gbaDYcVp1HuMl90Lelxai3Hf3cUXdith57/VJueIh0t8vubJz0FaCH6qBfWQgQJbTZwxGOfbzwpzCg==";
    const std::string otherBuilds =
        "S7c9HNZJlooEYo0b7oBVa+DDC2sQXJ2yYcV+9kXMFm8utVHy0lcJlKV/mMAUg1BiDfAg6LQDHFA//5eBWiGIBQ==";
    const std::string old =
        "h/hrVqRh49xV6RtoonIlW4fSWuWDssp99hmNPlilaPUQwVUncBkZvzOaunkY6toShIJY0/7d9p0h1k8z5RtkCQ==";
    // Both ends of the range count: 1.275.600 and 1.275.612 are taken, 1.275.613 is not. One added
    // space breaks the signature.
    const struct {
        const char* name;
        std::string answer;
        std::string build;
        std::string refusal;  // empty: the hotfix is taken
    } cases[] = {
        {"good, newest build", Configuration(hotfix, "1.275.600", "1.275.612", good), "1.275.612",
         ""},
        {"good, oldest build", Configuration(hotfix, "1.275.600", "1.275.612", good), "1.275.600",
         ""},
        {"good, a later build", Configuration(hotfix, "1.275.600", "1.275.612", good), "1.275.613",
         "the hotfix is for the builds 1.275.600 to 1.275.612, not for 1.275.613"},
        {"good, a text changed", Configuration(hotfix + " ", "1.275.600", "1.275.612", good),
         "1.275.612", "the hotfix signature does not verify"},
        {"another build range", Configuration(hotfix, "1.274.0", "1.274.999", otherBuilds),
         "1.275.612", "the hotfix is for the builds 1.274.0 to 1.274.999, not for 1.275.612"},
        {"old payload",
         "{\"lua_hotfix\": " + Quoted(hotfix) + ", \"lua_hotfix_sig\": \"" + old + "\"}",
         "1.275.612",
         "the hotfix names no build range (a list of the lowest and the highest version)"},
        {"old payload given a range", Configuration(hotfix, "1.275.600", "1.275.612", old),
         "1.275.612", "the hotfix signature does not verify"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // HotfixOf returns the text or throws. A return where a refusal was expected fails the
        // second check; a throw where none was expected fails in the handler. The message is
        // compared whole, without the lead that the log puts before it.
        try {
            EXPECT_EQ(HotfixFetcher::HotfixOf(c.answer, key, c.build), hotfix);
            EXPECT_EQ(c.refusal, "") << "taken";
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(e.what(), c.refusal);
        }
    }
}

TEST(HotfixOfTest, TheBuildsVersionIsTheNumbersOfItsId) {
    // The parts are read as numbers, not copied: 0612 becomes 612, and what follows the dash is
    // dropped.
    EXPECT_EQ(HotfixFetcher::VersionOfBuildID("release-r/1.275.0612-20260614-135627"), "1.275.612");
    EXPECT_EQ(HotfixFetcher::VersionOfBuildID("development-local/0.1.0-19700101-000000-m"),
              "0.1.0");
    EXPECT_EQ(HotfixFetcher::VersionOfBuildID("no version"), "0.0.0");
}
