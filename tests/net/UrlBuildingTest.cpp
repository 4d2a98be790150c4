#include <gtest/gtest.h>

#include <string>

#include "net/http/UrlBuilding.h"
#include "net/uri/URIParser.h"

using kestrel::UrlBuilding;

TEST(UrlBuilding, EscapeTable) {
    const std::pair<const char*, const char*> rows[] = {
        {"AZaz09", "AZaz09"},
        {"-._~", "-._~"},
        {" ", "%20"},
        {"&", "%26"},
        {"=", "%3D"},
        {"+", "%2B"},
        {"/", "%2F"},
        {"@", "%40"},
        {"*", "%2A"},
        {"%", "%25"},
        {"?#", "%3F%23"},
        {"\xC3\xA9", "%C3%A9"},
        {"\xE2\x82\xAC", "%E2%82%AC"},
        {"\xF0\x9F\x92\x8E", "%F0%9F%92%8E"},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(UrlBuilding::Escape(text), expected) << text;
    EXPECT_EQ(UrlBuilding::Escape(std::string("\0\x7F", 2)), "%00%7F");
}

TEST(UrlBuilding, AddressTable) {
    const UrlBuilding::Params one{{"k", "v"}};
    struct Row {
        const char* url;
        UrlBuilding::Params params;
        std::optional<std::string> fragment;
        const char* expected;
    };
    const Row rows[] = {
        {"http://host", one, std::nullopt, "http://host/?k=v"},
        {"http://host/p?x=1", one, std::nullopt, "http://host/p?x=1&k=v"},
        {"http://host/p?", one, std::nullopt, "http://host/p?k=v"},
        {"http://host/p", one, std::nullopt, "http://host/p?k=v"},
        {"http://host?x=1", one, std::nullopt, "http://host?x=1&k=v"},
        {"http://host/p", {{"b", "2"}, {"a", "1"}}, std::nullopt, "http://host/p?b=2&a=1"},
        {"http://host/p", {{"a b", "c&d=e"}}, std::nullopt, "http://host/p?a%20b=c%26d%3De"},
        {"http://host/p", one, "top", "http://host/p?k=v#top"},
        {"http://host/p", {}, "a b", "http://host/p#a%20b"},
        {"http://host/p", {}, "", "http://host/p"},
        {"http://host", {}, std::nullopt, "http://host"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(UrlBuilding::Build(row.url, row.params, row.fragment), row.expected) << row.url;
}

// Values built into a query come back from the parser exactly as given, "+" and non-ASCII
// included (an encoder that leaves "+" bare would have it read back as a space).
TEST(UrlBuilding, QueryValuesReadBackUnchangedThroughTheParser) {
    const UrlBuilding::Params params{{"plus", "a+b"},
                                     {"mixed", "x y/z?&=#%~"},
                                     {"utf8", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x92\x8E"},
                                     {"k+=&", ""}};
    const kestrel::URI uri =
        kestrel::URIParser::Parse(UrlBuilding::Build("https://h.example/p", params));
    ASSERT_EQ(uri.vars.size(), params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        EXPECT_EQ(uri.vars[i].key, params[i].first);
        EXPECT_EQ(uri.vars[i].value, params[i].second);
    }
}
