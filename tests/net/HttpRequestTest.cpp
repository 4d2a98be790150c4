/*
 * Builds requests through the chained setters and compares the method, address, headers and body
 * that build() hands to the platform.
 */
#include "net/http/HttpRequest.h"

#include <gtest/gtest.h>

using kestrel::HttpMethod;
using kestrel::HttpRequest;

TEST(HttpRequestTest, BuildsWhatThePlatformSends) {
    const auto get = HttpRequest::URL("http://h/p?x=1")
                         .withParam("b", "2 & 3")
                         .withParam("a", "+")
                         .withHeader("X-Same", "one")
                         .withHeader("X-Same", "two")
                         .withHash("top")
                         .build();
    EXPECT_EQ(get.method, "GET");
    // Parameters join the existing query with "&" in the order they were added, b before a, and
    // the fragment goes last. "2 & 3" becomes 2%20%26%203, so its "&" cannot split the query.
    EXPECT_EQ(get.url, "http://h/p?x=1&b=2%20%26%203&a=%2B#top");
    // A repeated header name is kept twice, not merged or replaced.
    EXPECT_EQ(get.headers, (std::vector<std::pair<std::string, std::string>>{{"X-Same", "one"},
                                                                             {"X-Same", "two"}}));
    EXPECT_TRUE(get.body.empty());

    const auto post =
        HttpRequest::URL("https://h").withMethod(HttpMethod::POST).withData("{\"a\":1}").build();
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.url, "https://h");
    EXPECT_EQ(std::string(post.body.begin(), post.body.end()), "{\"a\":1}");
}
