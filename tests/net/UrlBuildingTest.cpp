#include <gtest/gtest.h>

#include <string>

#include "net/http/UrlBuilding.h"
#include "net/uri/URIParser.h"

using kestrel::UrlBuilding;

// Per UTF-16 code unit: letters, digits and "@*_-./" stay; other units below 256 take two
// hexadecimal digits, the others "%u" and four (a pair of them outside the BMP). "+" is the
// one unit sent differently: %2B, since a form decoder reads a bare "+" as a space.
TEST(UrlBuilding, EscapeTable) {
    const std::pair<const char*, const char*> rows[] = {
        {"AZaz09", "AZaz09"},
        {"@*_-./", "@*_-./"},
        {"+", "%2B"},
        {" ", "%20"},
        {"&", "%26"},
        {"=", "%3D"},
        {"~", "%7E"},
        {"%", "%25"},
        {"?#", "%3F%23"},
        {"\xC3\xA9", "%E9"},
        {"\xC3\xBF", "%FF"},
        {"\xC4\x80", "%u0100"},
        {"\xE2\x82\xAC", "%u20AC"},
        {"\xF0\x9F\x92\x8E", "%uD83D%uDC8E"},
        {"\xFF", "%uFFFD"},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(UrlBuilding::Escape(text), expected) << text;
    EXPECT_EQ(UrlBuilding::Escape(std::string("\0\x7F", 2)), "%00%7F");
}

TEST(UrlBuilding, PathSegmentsEscapeEveryByteOutsideTheUnreservedSet) {
    EXPECT_EQ(UrlBuilding::EscapeSegment("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(UrlBuilding::EscapeSegment("a/b c+@\xC3\xA9"), "a%2Fb%20c%2B%40%C3%A9");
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

// ASCII values built into a query come back from the parser exactly as given, "+" included
// (left bare, it would be read back as a space).
TEST(UrlBuilding, QueryValuesReadBackUnchangedThroughTheParser) {
    const UrlBuilding::Params params{
        {"plus", "a+b"}, {"mixed", "x y?&=#%~@*"}, {"k+=&", ""}, {"dots", "-._"}};
    const kestrel::URI uri =
        kestrel::URIParser::Parse(UrlBuilding::Build("https://h.example/p", params));
    ASSERT_EQ(uri.vars.size(), params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        EXPECT_EQ(uri.vars[i].key, params[i].first);
        EXPECT_EQ(uri.vars[i].value, params[i].second);
    }
}
