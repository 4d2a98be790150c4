/*
 * Runs addresses through the URI parser and compares each result with one line of text. Shown()
 * turns both outcomes, the parsed parts or the error message, into a string, so good and bad input
 * share one table. The last two tests parse into an existing URI and check what stays in it after
 * a second parse and after a failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "error/Error.h"
#include "net/uri/URIParser.h"

using kestrel::URI;
using kestrel::URIParser;

namespace {

std::string Opt(const std::optional<std::string>& v) {
    return v ? "'" + *v + "'" : "null";
}

// The parse as one line: scheme, userinfo, host, port, path, fragment, then each parameter;
// or the error message.
std::string Shown(const std::string& text) {
    try {
        const URI u = URIParser::Parse(text);
        std::string out = "s=" + Opt(u.scheme) + " u=" + Opt(u.userinfo) + " h=" + Opt(u.host) +
                          " p=" + Opt(u.port) + " path='" + u.path + "' f=" + Opt(u.fragment);
        for (const auto& v : u.vars)
            out += " [" + v.key + "=" + Opt(v.value) + "]";
        return out;
    } catch (const kestrel::Error& e) {
        return "error: " + e.message();
    }
}

}  // namespace

TEST(URIParser, Table) {
    // Only query parameters are decoded: "+" and %20 become spaces there, while path and fragment
    // keep them as written. A parameter splits at its first "=", so "a=b=c" has the value b=c, and
    // an empty piece between two "&" still counts, with an empty key and a null value. The byte
    // %E9 alone is not valid UTF-8 and turns into U+FFFD. A colon after a slash starts no scheme.
    const std::pair<const char*, const char*> rows[] = {
        {"gemvale://bynotif?type=x",
         "s='gemvale' u=null h='bynotif' p=null path='' f=null [type='x']"},
        {"?a=1&&b", "s=null u=null h=null p=null path='' f=null [a='1'] [=null] [b=null]"},
        {"?a=b=c", "s=null u=null h=null p=null path='' f=null [a='b=c']"},
        {"?v=a+b&w=a%20b", "s=null u=null h=null p=null path='' f=null [v='a b'] [w='a b']"},
        {"?e=%C3%A9", "s=null u=null h=null p=null path='' f=null [e='\xC3\xA9']"},
        {"?bad=%E9", "s=null u=null h=null p=null path='' f=null [bad='\xEF\xBF\xBD']"},
        {"?", "s=null u=null h=null p=null path='' f=null [=null]"},
        {"http://user:pw@host42.example:8080/a%20b+c?q=1#frag%20+x",
         "s='http' u='user:pw' h='host42.example' p='8080' path='/a%20b+c' f='frag%20+x' [q='1']"},
        {"http://host:/x", "s='http' u=null h='host' p='' path='/x' f=null"},
        {"http://10.0.0.1/", "s='http' u=null h='10.0.0.1' p=null path='/' f=null"},
        {"file:///tmp/a", "s='file' u=null h='' p=null path='/tmp/a' f=null"},
        {"//h/p", "s=null u=null h='h' p=null path='/p' f=null"},
        {"mailto:a@b", "s='mailto' u=null h=null p=null path='a@b' f=null"},
        {"a/b:c", "s=null u=null h=null p=null path='a/b:c' f=null"},
        {"#x?y", "s=null u=null h=null p=null path='' f='x?y'"},
        {"http://host:abc/", "error: invalid authority"},
        {"http://@host/", "error: invalid authority"},
        {"http://a@b@c/", "error: invalid authority"},
        {"http://[::1]/", "error: invalid authority"},
        {"http://h%4/", "error: invalid authority"},
        {"http://h/#a\nb", "error: invalid URI"},
        {"?a=%4", "error: query parameter unexpected end of string"},
        {"?a=%", "error: query parameter unexpected end of string"},
        {"?a=%4g", "error: invalid percent escape"},
        {"?a=%g4", "error: invalid percent escape"},
        {"?a=b/c", "error: invalid query parameter"},
        {"?a=b?c", "error: invalid query parameter"},
        {"?a=\xC3\xA9", "error: invalid query parameter"},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(Shown(text), expected) << text;
}

// The second parse sets the host but leaves a=1 in place, so a caller reusing a URI collects the
// parameters of both texts.
TEST(URIParser, ParsingIntoAnExistingUriAppendsItsParameters) {
    URI uri;
    URIParser::Parse("?a=1", uri);
    URIParser::Parse("x://h?b", uri);
    ASSERT_EQ(uri.vars.size(), 2u);
    EXPECT_EQ(uri.vars[0].key, "a");
    EXPECT_EQ(uri.vars[1].key, "b");
    EXPECT_EQ(uri.host, "h");
}

// The parser writes into the URI as it goes. The bad escape in b throws after scheme, path and a=1
// are stored, and b itself is not added.
TEST(URIParser, AFailureKeepsWhatWasParsedBefore) {
    URI uri;
    EXPECT_THROW(URIParser::Parse("x://h/p?a=1&b=%zz", uri), kestrel::Error);
    EXPECT_EQ(uri.scheme, "x");
    EXPECT_EQ(uri.path, "/p");
    ASSERT_EQ(uri.vars.size(), 1u);
    EXPECT_EQ(uri.vars[0].value, "1");
}
