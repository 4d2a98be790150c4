/*
 * Checks how a help document is split into topics, how the loader fetches it, and how its address
 * is read from the environment. The loader starts its download when it is constructed, queries
 * wait for that one download, and a query made after a failure starts another. The test server
 * therefore has to be told how to answer before a loader is created.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/EnvironmentConfig.h"
#include "match3/editor/EditorHelpLoader.h"
#include "match3/editor/HelpTextSplitter.h"
#include "net/HttpTestSupport.h"
#include "serialize/JsonParser.h"

using match3::EditorHelpLoader;
using match3::HelpTextSplitter;

namespace {

// Binary mode keeps the line endings as they are on disk, which the CRLF document depends on. A
// missing file gives an empty text, not an error.
std::string slurp(const std::string& name) {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/editor-help/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The JSON must hold an object at its root, since the record is dereferenced unchecked.
HelpTextSplitter::Topics topicsOf(const std::string& jsonName) {
    HelpTextSplitter::Topics out;
    const kestrel::Value v = kestrel::JsonParser::parse(slurp(jsonName));
    for (const auto& [name, text] : *v.asRecord())
        out[name] = text.asString();
    return out;
}

constexpr const char* Key = "Doc0Key1";
// Comes to "/document/d/Doc0Key1/export?format=txt", the path the loader has to request from the
// server.
const std::string ExportPath = std::string("/document/d/") + Key + "/export?format=txt";

}  // namespace

// The fixture documents of tests/tools/editor_help_golden.py split as its own splitter does.
TEST(HelpTextSplitter, TopicsOfTheFixtureDocuments) {
    const auto expected = topicsOf("topics.json");
    EXPECT_EQ(HelpTextSplitter::Split(slurp("document.txt")), expected);
    // The same topics are expected as for the other document, so no carriage return may remain in
    // a name or a text.
    EXPECT_EQ(HelpTextSplitter::Split(slurp("document-crlf.txt")), expected);
    EXPECT_TRUE(HelpTextSplitter::Split(slurp("untagged.txt")).empty());
    EXPECT_EQ(topicsOf("untagged.json").size(), 0u);
    // The doubled sign is passed over and the name runs up to the space, so its hyphen and colon
    // belong to it. The later "#c" is ignored.
    EXPECT_EQ(HelpTextSplitter::FirstTag("see ##a-b: and #c"), "a-b:");
    // A sign with no name behind it is not a tag.
    EXPECT_EQ(HelpTextSplitter::FirstTag("# #"), std::nullopt);
}

class EditorHelpLoaderTest : public http_testing::HttpTest {
protected:
    EditorHelpLoader::Settings settings() const { return {server->base(), Key}; }
    // Runs the loop until the promise settles and turns the outcome into one text: the topic,
    // "null" when there is no such topic, or "rejected: " with the error's message.
    std::string await(const kestrel::PromisePtr& p, bool* success = nullptr) {
        const auto o = watch(p);
        runUntil([&] { return o->settled; });
        if (success)
            *success = o->success;
        if (!o->success)
            return "rejected: " + messageOf(o->value);
        return o->value.isNull() ? "null" : o->value.asString();
    }
};

TEST_F(EditorHelpLoaderTest, TopicsAreQueriedFromOneDownload) {
    server->serve(ExportPath, slurp("document.txt"));
    EditorHelpLoader loader(settings());
    const auto a = loader.query("waves");
    // Asked before any frame has run, so both queries wait for the same download. Names are
    // case-sensitive: "Tools" is a topic apart from "tools".
    const auto b = loader.query("Tools");
    // A topic's text begins with its own tag line.
    EXPECT_EQ(await(a), "#waves #zones: a line with two tags\nWaves are named.");
    EXPECT_EQ(await(b), "#Tools the same letters in another case\nAnother topic.");
    EXPECT_EQ(await(loader.query("zones")), "null") << "only the first tag of a line names";
    EXPECT_EQ(await(loader.query("nothing")), "null");
    EXPECT_EQ(server->requestCount(ExportPath), 1u);
    EXPECT_EQ(loader.settings().editAddress(), server->base() + "/document/d/Doc0Key1/edit#");
}

TEST_F(EditorHelpLoaderTest, AFailedDownloadIsLoggedAndTheNextQueryTriesAgain) {
    // Only the first request gets the 503; the one after it receives the document.
    server->failFirst(ExportPath, 1, 503);
    server->serve(ExportPath, slurp("document.txt"));
    EditorHelpLoader loader(settings());
    bool success = true;
    const std::string first = await(loader.query("tools"), &success);
    EXPECT_FALSE(success) << first;
    const auto warnings = log.at("warning");
    int failures = 0;
    for (const auto& line : warnings)
        if (line.sender == "editor-help") {
            ++failures;
            EXPECT_EQ(line.tmpl, "Failed to load editor help: $(err)");
            EXPECT_NE(line.text.find("io_error"), std::string::npos) << line.text;
        }
    // One failure gives one warning, even though a query was waiting for the download as well.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(await(loader.query("chip:normal_1-a")), "#chip:normal_1-a\nThe whole name.");
    // The failed download plus the one started by the second query.
    EXPECT_EQ(server->requestCount(ExportPath), 2u);
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(EditorHelpLoaderTest, WithoutAnAddressNothingIsSent) {
    // Each case lacks the address, the key or both, and any one of these is enough to refuse.
    const EditorHelpLoader::Settings cases[] = {{"", ""}, {server->base(), ""}, {"", Key}};
    for (const auto& s : cases) {
        EditorHelpLoader loader(s);
        EXPECT_EQ(await(loader.query("tools")), "rejected: no help address configured");
    }
    // Plain http is accepted only for a loopback host, so this address is refused although both
    // parts are given.
    EditorHelpLoader plain({"http://help.example", Key});
    EXPECT_EQ(await(plain.query("tools")),
              "rejected: the help address is neither https nor loopback");
    EXPECT_TRUE(server->requests().empty());
    // The test server could not see a request to another host, so the client's own list is checked
    // too.
    EXPECT_TRUE(client.urls.empty());
    EXPECT_TRUE(uncaught().empty());
}

TEST(EditorHelpSettings, ReadFromTheEnvironment) {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/env/settings.json");
    const std::string json(std::istreambuf_iterator<char>(in), {});
    kestrel::Value settings = kestrel::JsonParser::parse(json);
    EXPECT_FALSE(EditorHelpLoader::Settings::FromEnvironment(
                     kestrel::EnvironmentConfig::FromSettings(settings))
                     .configured());
    settings.asRecord()->set("editor_help_base", "https://docs.example");
    settings.asRecord()->set("editor_help_key", "Abc123");
    const auto s = EditorHelpLoader::Settings::FromEnvironment(
        kestrel::EnvironmentConfig::FromSettings(settings));
    EXPECT_EQ(s.exportAddress(), "https://docs.example/document/d/Abc123/export?format=txt");
    // The key becomes part of the address path, so anything but letters and digits is rejected
    // while the settings are read, before a loader can use them.
    settings.asRecord()->set("editor_help_key", "../x");
    try {
        kestrel::EnvironmentConfig::FromSettings(settings);
        // Reached only when no exception was thrown.
        ADD_FAILURE() << "accepted";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(),
                     "environment setting 'editor_help_key' must be a text of letters and digits");
    }
}

// A loader that goes while its download is under way cancels it: no transfer is left waiting
// (it held itself and the loader's state for ever) and nothing is logged.
TEST_F(EditorHelpLoaderTest, ALoaderThatGoesCancelsItsDownloadQuietly) {
    server->stall(ExportPath);
    {
        EditorHelpLoader loader(settings());
        // No query is made: construction alone sends the request. The stalled answer keeps the
        // transfer open, so there is something to cancel when the scope ends.
        runUntil([&] { return server->requestCount(ExportPath) == 1; });
        EXPECT_EQ(client.active(), 1u);
    }
    frame(0);
    EXPECT_EQ(client.active(), 0u);
    for (const auto& line : log.at("warning"))
        EXPECT_NE(line.sender, "editor-help") << line.text;
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(EditorHelpLoaderTest, AFailedDownloadNobodyAskedForIsLoggedOnly) {
    server->failFirst(ExportPath, 1, 500);
    {
        EditorHelpLoader loader(settings());
        // Both conditions are needed, because no transfer is active before the request starts
        // either.
        runUntil([&] { return server->requestCount(ExportPath) == 1 && client.active() == 0; });
        // Lets the failure reach the loader while it still exists; the frame after the scope would
        // bring out a rejection left unhandled.
        frame(0);
    }
    frame(0);
    EXPECT_TRUE(uncaught().empty());
}
