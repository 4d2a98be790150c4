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

std::string Signed(const std::string& hotfix) {
    return "{\"lua_hotfix\": " + Quoted(hotfix) +
           ", \"lua_hotfix_sig\": " + Quoted(Signature(Maker, hotfix)) + ", \"other\": 1}";
}

class HotfixFetcherTest : public HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        if (IsSkipped())
            return;
        lua = std::make_unique<LuaContext>("application");
        HotfixFetcher::Configure({server->base() + "/runtime-config.json", MakerKey()});
    }
    void TearDown() override { HotfixFetcher::Configure({}); }

    // A receiver that appends what it gets to the global `got`.
    std::shared_ptr<kestrel::LuaReference> receiver(const std::string& tag) {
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
        runUntil([&] { return client.active() == 0; });
        for (int i = 0; i < 5; ++i)
            frame(0);
    }

    std::unique_ptr<LuaContext> lua;
    testing_support::LogCapture log;
};

}  // namespace

TEST_F(HotfixFetcherTest, AVerifiedHotfixReachesTheFunctionAsItsText) {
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
    const Case cases[] = {
        {"not json", 200, key, "Failed to load hotfix data: invalid JSON at byte 1"},
        {"[1, 2]", 200, key,
         "Failed to load hotfix data: the runtime configuration is not a JSON object"},
        {"{\"lua_hotfix\": \"x = 1\"}", 200, key,
         "Failed to load hotfix data: the hotfix has no signature"},
        {"{\"lua_hotfix\": \"x = 1\", \"lua_hotfix_sig\": " + Quoted(Signature(Stranger, hotfix)) +
             "}",
         200, key, "Failed to load hotfix data: the hotfix signature does not verify"},
        {"{\"lua_hotfix\": \"x = 2\", \"lua_hotfix_sig\": " + Quoted(Signature(Maker, hotfix)) +
             "}",
         200, key, "Failed to load hotfix data: the hotfix signature does not verify"},
        {"{\"lua_hotfix\": \"x = 1\", \"lua_hotfix_sig\": \"AAAA\"}", 200, key,
         "Failed to load hotfix data: the hotfix signature has 3 bytes, not 64"},
        {"{\"lua_hotfix\": \"x = 1\", \"lua_hotfix_sig\": \"%%\"}", 200, key,
         "Failed to load hotfix data: the hotfix signature is not Base64: "},
        {Signed(hotfix), 200, "",
         "Failed to load hotfix data: the build has no key to verify a hotfix with"},
        {"{\"lua_hotfix\": \"x = 1\"," + std::string(HotfixFetcher::MaxAnswerBytes, ' ') + "}", 200,
         key, "Failed to load hotfix data: the runtime configuration has more than 1048576 bytes"},
        {"gone", 404, key, "Failed to load hotfix data: "},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        server->serve("/runtime-config.json", {c.status, c.answer, {}});
        HotfixFetcher::Configure({server->base() + "/runtime-config.json", c.key});
        HotfixFetcher::FetchWithCallback(receiver("x"));
        settle();
        EXPECT_EQ(got(), "(nothing)") << c.warning;
        std::vector<testing_support::CapturedLine> warnings;
        for (const auto& line : log.at("warning"))
            if (line.sender == "hotfix")
                warnings.push_back(line);
        ASSERT_EQ(warnings.size(), 1u) << c.warning;
        EXPECT_EQ(warnings[0].text.rfind(c.warning, 0), 0u) << warnings[0].text;
    }
}

TEST_F(HotfixFetcherTest, WithoutAnAddressNothingIsFetched) {
    HotfixFetcher::Configure({"", MakerKey()});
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
    const std::string text = got();
    EXPECT_NE(text.find("first:v;"), std::string::npos) << text;
    EXPECT_NE(text.find("second:v;"), std::string::npos) << text;
    EXPECT_EQ(text.size(), std::string("first:v;second:v;").size());
    EXPECT_EQ(server->requestCount("/runtime-config.json"), 2u);
}

TEST_F(HotfixFetcherTest, AHotfixArrivingAfterAReloadIsIgnored) {
    server->serve("/runtime-config.json", Signed("late = true"));
    HotfixFetcher::FetchWithCallback(receiver("old"));
    lua.reset();
    settle();
    for (const auto& line : log.lines)
        EXPECT_NE(line.sender, "hotfix") << line.text;
}

TEST_F(HotfixFetcherTest, AFailingReceiverIsReportedUnderTheHotfixContext) {
    server->serve("/runtime-config.json", Signed("v"));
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

// A configuration signed by another implementation (tests/tools/runtime_config_seeds.py, with
// Python's cryptography) verifies; the same text with a byte more does not.
TEST(HotfixOfTest, AHotfixSignedElsewhereVerifies) {
    const std::string key = "bnoc3Smwt4/ROvTFWY/v9O8qlxZuPKby5Pv8zYBQW/E=";
    const std::string hotfix = "patched = (patched or 0) + 1\n-- d\xC3\xA9j\xC3\xA0\n";
    const std::string signature =
        "h/hrVqRh49xV6RtoonIlW4fSWuWDssp99hmNPlilaPUQwVUncBkZvzOaunkY6toShIJY0/7d9p0h1k8z5RtkCQ==";
    EXPECT_EQ(HotfixFetcher::HotfixOf("{\"lua_hotfix\": " + Quoted(hotfix) +
                                          ", \"lua_hotfix_sig\": \"" + signature + "\"}",
                                      key),
              hotfix);
    try {
        HotfixFetcher::HotfixOf("{\"lua_hotfix\": " + Quoted(hotfix + " ") +
                                    ", \"lua_hotfix_sig\": \"" + signature + "\"}",
                                key);
        ADD_FAILURE() << "a changed hotfix was taken";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "the hotfix signature does not verify");
    }
}
